// announcement.cc -- composing one announcement and posting it through the message base.
#include "announce/announcement.h"

#include <string>

#include "announce/definition.h"
#include "support/address.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"
#include "template/report.h"
#include "template/sections.h"
#include "toss/tic_record.h"

namespace tessera::announce {
namespace {

// Builds a message handle for one definition, renders the items into its body and hands it to the
// host. The handle holds raw pointers to texts owned by PostAnnouncement, so these have to stay in
// place until the host has disposed of the message. Break is switched off only around the post
// itself, not while the text is composed.
constexpr const char* kMissingTemplate = "Meta command: ANNOUNCE.TPL not found";

// The texts the message handle points at, owned here for the life of one post.
struct MessageTexts {
  // Once TextField has taken their pointers, these strings must not be changed or moved.
  std::string directory, from_address, to_address, to_name;
};

// Null for the empty text, as the handle's readers take it.
char* TextField(std::string& text) { return text.empty() ? nullptr : text.data(); }

// Stores a length byte followed by the letters: "EJ" becomes 2, 'E', 'J'. The field needs room for
// one byte more than there are letters.
void SetBaseType(const std::string& letters, TsMessage* message) {
  message->base_type[0] = static_cast<uint8_t>(letters.size());
  for (std::size_t i = 0; i < letters.size(); ++i) {
    message->base_type[i + 1] = static_cast<uint8_t>(letters[i]);
  }
}

void FillMessage(const TsSetup& setup, const TsAnnounce& definition, MessageTexts* texts,
                 TsMessage* message) {
  // Writable arrays, because the handle's fields are not const; static, so that they outlive this
  // call.
  static char from_name[] = "Tessera";
  static char subject[] = "New file(s) reporting ...";
  static char attributes[] = "PVT LOC";
  texts->directory = definition.base_path == nullptr ? "" : definition.base_path;
  texts->from_address = toss::PrintedAddress(definition.from);
  texts->to_address = toss::PrintedAddress(definition.destination);
  texts->to_name = definition.destination == nullptr ? "All" : "SysOp";
  *message = TsMessage{};
  message->directory = TextField(texts->directory);
  SetBaseType(BaseType(definition), message);
  message->from_name = from_name;
  message->from_address = TextField(texts->from_address);
  message->to_address = TextField(texts->to_address);
  message->to_name = TextField(texts->to_name);
  message->subject = subject;
  message->attributes = attributes;
  message->main_zone = setup.main_zone;
  // PostAnnouncement frees this list, not the host.
  message->body = support::NewList();
}

void Compose(const TsSetup& setup, const std::vector<templates::ReportItem>& items,
             AnnounceHost& host, TsMessage* message) {
  templates::ReportContext context;
  context.message = message;
  // The work directory is used when one is set, else the home directory.
  context.output_file_name =
      support::JoinPath(toss::TextOf(setup.work_dir != nullptr ? setup.work_dir : setup.home),
                        templates::kDefaultOutputFile);
  context.long_desc_margin = static_cast<std::size_t>(setup.ldesc_margin);
  context.advance_progress = host.Progress();
  if (!templates::LoadSections(support::JoinPath(toss::TextOf(setup.template_dir), kTemplateName),
                               &context.sections)) {
    // Reached when the template disappears after Run has checked it. The other sections stay
    // empty, so the message consists of this single line and is still posted.
    context.sections.head = {kMissingTemplate};
    support::Log('!', kMissingTemplate);
  }
  templates::RunReport(context, items);
}

}  // namespace

// The TIC must have a record, which AnnounceFor ensures through HasFile.
templates::ReportItem ItemOf(const AnnounceTic& tic, const TsAnnounce& definition) {
  const toss::TicRecord& record = *tic.record;
  templates::ReportItem item;
  // TIC texts come from other systems. In Fidonet messages a \x01 at the start of a line marks a
  // control line, so a description could otherwise slip one into the post.
  item.area = support::ControlToBlanks(toss::TextOf(record.area));
  item.area_desc = support::ControlToBlanks(toss::TextOf(record.area_description));
  item.from = toss::PrintedAddress(record.from);
  item.origin = toss::PrintedAddress(record.origin);
  item.file = support::ControlToBlanks(toss::TextOf(record.file));
  item.size = support::NumberText(tic.size);
  item.file_desc = support::ControlToBlanks(toss::TextOf(record.description));
  for (int32_t i = 0; i < support::ListCount(record.long_description); ++i) {
    item.long_desc.push_back(support::ControlToBlanks(
        toss::TextOf(static_cast<const char*>(support::ListItem(record.long_description, i)))));
  }
  // Taken from the definition, not the TIC, so items are built anew for each definition.
  item.aka_to_use = toss::PrintedAddress(definition.from);
  return item;
}

int32_t PostAnnouncement(const TsSetup& setup, const TsAnnounce& definition,
                         const std::vector<templates::ReportItem>& items, AnnounceHost& host) {
  MessageTexts texts;
  TsMessage message;
  FillMessage(setup, definition, &texts, &message);
  // Kept separately so that the list can be freed whatever DisposeMessage leaves in the handle.
  TsList* body = message.body;
  Compose(setup, items, host, &message);
  host.DisableBreak();
  const int32_t status = host.PostMessage(&message);
  host.RestoreBreak();
  if (status != 0) support::Log('!', "Cannot post message. Error #" + support::NumberText(status));
  // Runs after a failed post too. The plug-in's parts are released first, then our own list.
  host.DisposeMessage(&message);
  support::DisposeList(body, nullptr);
  return status;
}

}  // namespace tessera::announce
