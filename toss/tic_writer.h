// tic_writer.h -- writing the TIC that goes with a file to one link.
//
// The TIC holds what the record holds, in a fixed line order, each line ended by CR LF
// and cut at 255 characters, with every control character of a value written as a blank,
// so that no value can start a line of its own:
//   Area, Areadesc, Origin, From (own address for the link's zone), Destination (link
//   address, ", ", link name), File, Size, Desc (always), one LDesc per long-description
//   line ("Desc" with IGNORES LDESC), Crc, "Created by ...", one Path per path entry,
//   this system's own Path line, one Seenby per seen-by address and per used slot of the
//   link table, Pw (the link's password).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tessera/plugin.h"
#include "toss/tic_record.h"

namespace tessera::toss {

struct TicWriteContext {
  const TsSetup* setup = nullptr;
  // The directory that the mailer gives for the TICs of `link` (getdirectory of a
  // TIC-writer request), asked only when OUTTICS is not set. `from` is the TIC's from
  // address, zone 0 when it has none.
  std::function<std::string(const TsAddress& from, const TsShortAddress& link)> mailer_directory;
  // The moment of the own Path line; the clock's when empty.
  std::optional<platform::LocalTime> now;
  // Called with the full path of the new TIC before the file is created, so that the toss
  // can note it first; nothing when empty.
  std::function<void(const std::string& path)> before_create;
  // The names tried for the new TIC, in turn; DrawTicName when empty.
  std::function<std::string()> draw_name;
};

// Writes a new TIC for `link` into OUTTICS or the mailer's directory (created with its
// parents) under a name that no entry there has in any letter case, and returns that name
// (without directory). A name that is taken is drawn again; the file is created
// exclusively, so that a name another program takes meanwhile is drawn again too. `link_table` is
// the fileecho snapshot's table; each slot with a zone adds a Seenby line. Returns an
// empty name after logging (mark "!") "Tic record is lost!" for a null record, "Address
// of link is unknown!" for a link of zone 0, or "Unable create tic file (<path>)" when the
// file cannot be created or written completely (a partial file is erased).
std::string WriteTic(const TicWriteContext& context, const TsLinkCopy& link,
                     std::span<const TsStoredAddress> link_table, const TicRecord* tic);

// The three address values of a TIC's Origin, From and Destination lines, as written.
struct TicAddresses {
  std::string origin;
  std::string from;
  std::string destination;
};

// The lines every TIC the system writes begins with, from the record: Area, Areadesc,
// Origin, From, Destination, File, Size, Desc, one LDesc per long-description line
// ("Desc" with IGNORES LDESC), Crc and "Created by ...".
std::vector<std::string> TicHeadLines(const TsSetup& setup, const TicRecord& tic,
                                      const TicAddresses& addresses);

// Writes `lines` as the TIC file at `path` (created or replaced), each cut at 255
// characters with its control characters as blanks, ended by CR LF. False when the file
// cannot be created or written completely; a partial file is erased.
bool WriteTicFile(const std::string& path, const std::vector<std::string>& lines);

// Appends `line` (control characters as blanks) to the existing TIC file at `path`, as
// the reason lines of refused and duplicate TICs are added. False, without a log line,
// when the file is missing or cannot be written.
bool AppendTicLine(std::string_view path, std::string_view line);

}  // namespace tessera::toss
