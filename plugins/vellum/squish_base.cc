// squish_base.cc -- reading, posting and killing messages of a Squish base.
#include "plugins/vellum/squish_base.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "platform/clock.h"
#include "platform/fs.h"
#include "plugins/vellum/file_bytes.h"
#include "plugins/vellum/squish_editor.h"
#include "plugins/vellum/squish_layout.h"
#include "plugins/vellum/squish_message.h"
#include "support/log_sink.h"
#include "support/paths.h"

namespace tessera::vellum {
namespace {

// The lock of a Squish base is on the first byte of its data file.
constexpr int64_t kLockOffset = 0, kLockLength = 1;
// How long a reader or writer waits for another program to finish its change.
constexpr int kLockWaitMs = 10000;

// Chooses how much of a frame ReadAs fetches: the fixed message header alone, or also the control
// information and text behind it.
enum class Body { kWithout, kWith };
// A kill passes kNo, so that a missing or empty base stays as it is; a post passes kYes and makes
// one.
enum class Creation { kNo, kYes };

// Binary search, so the records must ascend by uid. With uids 1, 3 and 5, number 2 gives the
// record of 3 and number 6 gives end(). Callers that want an exact message compare the uid
// themselves.
std::vector<SquishIndexRecord>::const_iterator FirstAtOrAbove(
    const std::vector<SquishIndexRecord>& records, int64_t number) {
  // Both sides are compared as 64-bit values: a uid above INT32_MAX would turn negative as an
  // int32_t, and a negative number would turn huge as a uint32_t.
  return std::lower_bound(
      records.begin(), records.end(), number,
      [](const SquishIndexRecord& record, int64_t wanted) { return int64_t{record.uid} < wanted; });
}

// A base read again and again (one call per message of a scan) is logged as damaged the
// first time, not on every call.
void LogDamageOnRead(const std::string& path, const std::string& damage) {
  // Shared by all bases for the life of the process and keyed by path alone, so a second,
  // different damage of the same base is not logged either.
  static std::set<std::string> logged;
  // The empty case comes first; otherwise a sound read would enter the path and silence the first
  // real damage.
  if (damage.empty() || !logged.insert(path).second) return;
  support::Log('!', "VELLUM.DLL: Damaged Squish base " + path + ": " + damage +
                        "; read as far as it is sound");
}

// Keeps nothing but the location between calls: each call opens the files, takes the lock and
// loads the index afresh, because other programs may have changed the base meanwhile. Reads go
// through OpenForReading and SoundFrame; changes go through OpenForChange, which verifies the
// whole base, and then through a SquishEditor that takes over the layout.
class SquishBase : public MessageBase {
 public:
  explicit SquishBase(const BaseLocation& location) : location_(location) {}

  int32_t Read(int32_t number, Message* out) override { return ReadAs(number, Body::kWith, out); }

  int32_t ReadHeader(int32_t number, Message* out) override {
    return ReadAs(number, Body::kWithout, out);
  }

  // Gives the lowest number at or above `number` whose frame is sound, or -1 when there is none or
  // the base cannot be opened. With uids 1, 3 and 5, asking from 2 gives 3.
  int32_t FirstFrom(int32_t number) override {
    platform::File data;
    SquishView view;
    if (!OpenForReading(&data, &view)) return -1;
    // Since the uids ascend, the first one that does not fit the int32_t result ends the search.
    for (auto each = FirstAtOrAbove(view.records, number);
         each != view.records.end() && each->uid <= INT32_MAX; ++each) {
      SquishFrameHeader frame;
      // An unsound frame is stepped over rather than returned, so that one bad message does not
      // stop a scan.
      if (SoundFrame(&data, view, each, &frame)) return static_cast<int32_t>(each->uid);
    }
    return -1;
  }

  // Returns false without a log line when the number is not in the base; only a removal that fails
  // is logged here.
  bool Kill(int32_t number) override {
    platform::File data, index;
    SquishLayout layout;
    if (OpenForChange(Creation::kNo, &data, &index, &layout) != kPostOk) return false;
    auto found = FirstAtOrAbove(layout.records, number);
    // The search may land on the next higher message: without the uid check, killing 2 in a base
    // of 1 and 3 would remove 3.
    if (found == layout.records.end() || found->uid != static_cast<uint32_t>(number)) return false;
    // Kept as an index because the layout is moved into the editor on the next line, after which
    // `found` must not be used with it.
    const auto position = static_cast<std::size_t>(found - layout.records.begin());
    SquishEditor editor(&data, &index, std::move(layout));
    // The closes count towards success, so a change that fails only when its file is closed is
    // reported as well.
    if (editor.Remove(position) && data.Close() && index.Close()) {
      return true;
    }
    support::Log('!', "VELLUM.DLL: Cannot delete message " + std::to_string(number) + " of " +
                          location_.path + ": " + platform::LastErrorText());
    return false;
  }

  // 0 asks for no particular UMSGID; Write then takes the next one.
  int32_t Post(const Message& message) override { return Write(0, message); }

  // The number is a wish: Write falls back to the next UMSGID when it is still taken or was never
  // given out.
  int32_t Rewrite(int32_t number, const Message& message) override {
    return Write(number, message);
  }

 private:
  std::string FileName(const char* extension) const { return location_.path + extension; }

  // The data file open and locked for reading, with its view. False when there is no
  // base, or it stays locked (logged).
  bool OpenForReading(platform::File* data, SquishView* view) const {
    // A data file that does not open usually means there is no base yet, which is no damage. Only
    // an index that has bytes without its data file is logged.
    if (!data->Open(FileName(".sqd"), platform::OpenMode::kRead)) {
      if (HasIndexBytes()) LogDamageOnRead(location_.path, kSquishIndexWithoutData);
      return false;
    }
    // Locked before the view is loaded, so that the index and the frames come from one state of
    // the base and not from the middle of a change.
    if (!data->Lock(platform::LockKind::kShared, kLockOffset, kLockLength, kLockWaitMs)) {
      LogLocked();
      return false;
    }
    *view = LoadSquishView(data, FileName(".sqi"));
    // Damage does not fail the call: the view holds what could be read, and the callers work with
    // that.
    LogDamageOnRead(location_.path, view->damage);
    return true;
  }

  // The frame of the index record `each`, when it is a sound message frame. Links that
  // do not lead to the neighbours in the index are logged, the message still read.
  bool SoundFrame(platform::File* data, const SquishView& view,
                  std::vector<SquishIndexRecord>::const_iterator each,
                  SquishFrameHeader* frame) const {
    std::string damage;
    if (!ReadSquishFrame(data, each->offset, kSquishFrameNormal, view.data_size, frame, &damage)) {
      LogDamageOnRead(location_.path, damage);
      return false;
    }
    // The neighbours the frame should link to according to the index, with 0 for none at either
    // end of the chain. For frames at 256, 600 and 900, the middle one must link back to 256 and
    // on to 900.
    const uint32_t before = each == view.records.begin() ? 0 : (each - 1)->offset;
    const uint32_t after = each + 1 == view.records.end() ? 0 : (each + 1)->offset;
    if (frame->prev_frame != before || frame->next_frame != after) {
      LogDamageOnRead(location_.path,
                      "the chain and the index disagree at " + std::to_string(each->offset));
    }
    return true;
  }

  // kReadEnd stops a scan, kReadGap lets it go on. With uids 1, 3 and 5, number 2 is a gap and
  // number 6 the end. A damaged or unreadable message counts as a gap too, while a base that is
  // missing or stays locked counts as the end.
  int32_t ReadAs(int32_t number, Body body, Message* out) {
    platform::File data;
    SquishView view;
    // Also guards the search below: with a last uid at or above `number`, FirstAtOrAbove cannot
    // return end(), and `found` may be dereferenced.
    if (!OpenForReading(&data, &view) || view.records.empty() ||
        int64_t{number} > int64_t{view.records.back().uid}) {
      return kReadEnd;
    }
    auto found = FirstAtOrAbove(view.records, number);
    if (found->uid != static_cast<uint32_t>(number)) return kReadGap;
    SquishFrameHeader frame;
    if (!SoundFrame(&data, view, found, &frame)) return kReadGap;
    // message_length covers the message header, the control information and the text together, so
    // kWith reads everything in one go.
    const std::size_t length =
        body == Body::kWith ? frame.message_length : sizeof(SquishMessageHeader);
    std::string bytes;
    SquishMessageHeader header;
    if (!ReadBytesAt(&data, int64_t{found->offset} + int64_t{sizeof frame}, length, &bytes) ||
        !DecodeRecord(bytes, 0, &header)) {
      support::Log('!', "VELLUM.DLL: Cannot read message " + std::to_string(number) + " of " +
                            location_.path);
      return kReadGap;
    }
    *out = MessageFromSquishHeader(header, location_.kind, location_.main_zone);
    if (body == Body::kWith) {
      // Behind the message header come control_length bytes of control information, then the text.
      // With 100 bytes left and a control_length of 30, bytes 0 to 29 are control and 30 to 99 are
      // text.
      std::string_view rest = std::string_view(bytes).substr(sizeof header);
      const uint32_t control = frame.control_length;
      AddSquishBody(rest.substr(0, control), rest.substr(control), out);
    }
    return kReadDone;
  }

  // Writes `message` under UMSGID `wanted` when a kill has just freed it, else under the
  // next one.
  int32_t Write(int32_t wanted, const Message& message) {
    platform::File data, index;
    SquishLayout layout;
    int32_t status = OpenForChange(Creation::kYes, &data, &index, &layout);
    if (status != kPostOk) return status;
    const std::vector<SquishIndexRecord>& records = layout.records;
    // At least 1, even if the base header says 0, because 0 means "no wish" in `wanted`.
    const uint32_t next = std::max<uint32_t>(layout.header.next_uid, 1);
    uint32_t uid = next;
    std::size_t position = records.size();
    auto found = FirstAtOrAbove(records, wanted);
    // A wanted uid is taken only if it was given out before (below `next`) and is free now. With
    // uids 1 and 3 and next 4, wanted 2 goes back between them at position 1; wanted 3 is taken
    // and wanted 9 was never given, so both become 4 at the end.
    if (wanted > 0 && static_cast<uint32_t>(wanted) < next &&
        (found == records.end() || found->uid != static_cast<uint32_t>(wanted))) {
      uid = static_cast<uint32_t>(wanted);
      // Inserting at the search position keeps the uids ascending, which every later binary search
      // depends on.
      position = static_cast<std::size_t>(found - records.begin());
    }
    SquishFrameData frame = SquishFrameFor(message, location_.kind, uid, platform::Now());
    // The move empties what `records` and `found` refer to, so the uid, the position and the frame
    // are settled before it.
    SquishEditor editor(&data, &index, std::move(layout));
    if (editor.Insert(position, uid, frame) && data.Close() && index.Close()) return kPostOk;
    support::Log('!', "VELLUM.DLL: Cannot write to the Squish base " + location_.path + ": " +
                          platform::LastErrorText());
    return kPostWriteFailed;
  }

  // Both files open for writing, the base locked and verified into `*layout`; a base
  // that does not exist is created with kYes. kPostOk, or the error of a post.
  int32_t OpenForChange(Creation creation, platform::File* data, platform::File* index,
                        SquishLayout* layout) const {
    const std::string data_name = FileName(".sqd"), index_name = FileName(".sqi");
    if (!data->Open(data_name, platform::OpenMode::kReadWrite)) {
      if (creation == Creation::kNo) return kPostNoBase;
      if (HasIndexBytes()) {
        LogDamageOnWrite(kSquishIndexWithoutData);
        return kPostBadBase;
      }
      if (!CreateDataFile(data)) return kPostNoBase;
    }
    // Taken before the base is looked at and held through `data`, so that the caller changes
    // exactly the state that was verified here.
    if (!data->Lock(platform::LockKind::kExclusive, kLockOffset, kLockLength, kLockWaitMs)) {
      LogLocked();
      return kPostWriteFailed;
    }
    SquishView view = LoadSquishView(data, index_name);
    // Checked under the lock: when two programs create the base together, the second one finds the
    // header of the first and does not write its own over it.
    if (view.data_size == 0 && view.damage.empty()) {
      if (creation == Creation::kNo) return kPostNoBase;
      if (!Initialise(data)) return kPostNoBase;
      // The old view describes the empty file, so it is loaded again with the new header.
      view = LoadSquishView(data, index_name);
    }
    std::string damage;
    // Stricter than reading: any damage refuses the change, since an edit relies on the chains and
    // offsets being right.
    if (!VerifySquishBase(data, view, layout, &damage)) {
      LogDamageOnWrite(damage);
      return kPostBadBase;
    }
    // Opened after the verification, so a refused base does not gain an index file. One that is
    // not there is created.
    if (!index->Open(index_name, platform::OpenMode::kReadWrite) &&
        !index->Open(index_name, platform::OpenMode::kCreateNew)) {
      support::Log('!', "VELLUM.DLL: Cannot open " + index_name + ": " + platform::LastErrorText());
      return kPostNoBase;
    }
    return kPostOk;
  }

  // A data file of no bytes, made here or by another program that is creating the base
  // at the same time: whoever locks it first writes the base header.
  bool CreateDataFile(platform::File* data) const {
    const std::string data_name = FileName(".sqd");
    const std::string directory = support::DirectoryOf(location_.path);
    // An empty directory means the base name has no directory part, so there is nothing to make.
    // If another program creates the file first, kCreateNew fails and the second open takes that
    // program's file.
    if ((directory.empty() || support::MakeDirectories(directory)) &&
        (data->Open(data_name, platform::OpenMode::kCreateNew) ||
         data->Open(data_name, platform::OpenMode::kReadWrite))) {
      return true;
    }
    LogCannotCreate();
    return false;
  }

  // Runs under the exclusive lock of OpenForChange. The header describes a base without frames:
  // end_frame points right behind the header, where the first frame will go, and all counts and
  // chain links stay zero.
  bool Initialise(platform::File* data) const {
    SquishBaseHeader header{};
    header.length = sizeof(SquishBaseHeader);
    header.next_uid = 1;
    SetFieldText(header.base_name, sizeof header.base_name, location_.path);
    header.end_frame = sizeof(SquishBaseHeader);
    header.frame_header_size = sizeof(SquishFrameHeader);
    platform::File index;
    if (!WriteBytesAt(data, 0, EncodeRecord(header)) ||
        !index.Open(FileName(".sqi"), platform::OpenMode::kCreate) || !index.Close()) {
      LogCannotCreate();
      return false;
    }
    support::Log('*', "VELLUM.DLL: Created the Squish base " + location_.path);
    return true;
  }

  // An index of no bytes counts as none, which tells a base that lost its data file from one that
  // was never filled.
  bool HasIndexBytes() const {
    platform::DirEntry index;
    return platform::Stat(FileName(".sqi"), &index) && index.size > 0;
  }

  // Logged on every refused change, unlike damage met while reading, because each time a post or
  // kill is lost.
  void LogDamageOnWrite(const std::string& damage) const {
    support::Log('!', "VELLUM.DLL: Damaged Squish base " + location_.path + ": " + damage +
                          "; it is not written");
  }

  void LogCannotCreate() const {
    support::Log('!', "VELLUM.DLL: Cannot create the Squish base " + location_.path + ": " +
                          platform::LastErrorText());
  }

  void LogLocked() const {
    support::Log(
        '!', "VELLUM.DLL: The Squish base " + location_.path + " stays locked by another program");
  }

  BaseLocation location_;
};

}  // namespace

// The class is local to this file, so this is the way to get one. No file is touched until the
// first call on it.
std::unique_ptr<MessageBase> NewSquishBase(const BaseLocation& location) {
  return std::make_unique<SquishBase>(location);
}

}  // namespace tessera::vellum
