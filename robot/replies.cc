// replies.cc -- rendering a request's results into reply files, and posting them.
#include "robot/replies.h"

#include <utility>

#include "platform/fs.h"
#include "robot/config_index.h"
#include "robot/outgoing_message.h"
#include "support/address.h"
#include "support/file_access.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"
#include "template/report.h"

namespace tessera::robot {
namespace {

// The route flavour and the flags are looked at independently, and the words are added in the
// order of the checks: flavour 'c' on a link with the h flag gives "PVT LOC CRA HLD". The flavour
// is raised to upper case first, so 'h' counts as 'H'.
std::string ReplyAttributes(const TsLink& link) {
  std::string attributes = "PVT LOC";
  const char flavour = static_cast<char>(support::Upper(std::string(1, link.route_flavour))[0]);
  if (flavour == 'H') attributes += " HLD";
  if (flavour == 'C') attributes += " CRA";
  if (link.flags.h != 0) attributes += " HLD";
  if (link.flags.c != 0) attributes += " CRA";
  return attributes;
}

// The hold state is read from the finished attributes, not from the link again, so the kludge and
// the attributes cannot disagree. A held reply leaves out DIR: with the k flag it reads "FLAGS:
// K/S " after the control byte.
std::string FlagsKludge(const TsLink& link, const std::string& attributes) {
  // The literal is split after \x01 because F is a hexadecimal digit, and the escape would
  // otherwise swallow it.
  std::string kludge = attributes.find(" HLD") != std::string::npos ? "\x01"
                                                                      "FLAGS: "
                                                                    : "\x01"
                                                                      "FLAGS: DIR ";
  if (link.flags.k != 0) kludge += "K/S ";
  return kludge;
}

// False when the reply was rendered but could not be posted.
bool PostReply(ScanContext& context, const Request& request, const std::string& file_name) {
  support::TextFile file;
  // A reply number without a file has nothing to send and counts as success; a false here would
  // make HandleRequest keep the request for the next scan.
  if (!support::OpenText(support::CreateIfMissing::kNo, support::TextMode::kRead, file_name, &file))
    return true;
  const TsLink& link = *request.link;
  const std::string attributes = ReplyAttributes(link);
  OutgoingMessage reply(context.setup);
  // The addresses are swapped: the reply leaves from the own address the request was sent to, and
  // goes to the address it came from, not to the one in the link's configuration.
  reply.From("Tessera", support::PrintAddress(request.to))
      .To(link.name == nullptr ? "SysOp" : link.name, support::PrintAddress(request.from))
      .Subject("Answer on your request ...")
      .Attributes(attributes)
      .Line(FlagsKludge(link, attributes));
  for (std::string line; file.ReadLine(&line);) reply.Line(line);
  // Closed before the post and without deleting, because the file is erased by name further down,
  // which some systems refuse while it is open.
  support::CloseText(support::DeleteAfter::kNo, &file);
  const int32_t result = reply.Post(context.host);
  if (result != 0) support::Log('!', "Cannot post message. Error #" + std::to_string(result));
  support::EraseFile(file_name);
  return result == 0;
}

}  // namespace

// The path depends on the setup and the number alone, so PostReplies finds the files of
// RenderReply again from the counter, without a list of names.
std::string ReplyFile(const TsSetup& setup, int32_t number) {
  const std::string directory = setup.work_dir != nullptr ? support::DirectoryOf(setup.work_dir)
                                                          : support::TextOf(setup.home);
  return support::JoinPath(directory, std::to_string(number) + ".TMP");
}

bool LoadTemplate(const TsSetup& setup, std::string_view name, templates::Sections* sections) {
  return templates::LoadSections(support::JoinPath(support::TextOf(setup.template_dir), name),
                                 sections);
}

void RenderReply(ScanContext& context, templates::Sections sections,
                 const std::vector<templates::ReportItem>& items) {
  templates::ReportContext report;
  report.sections = std::move(sections);
  // The reply takes the current number and the counter moves past it, which makes the counter the
  // exclusive end in PostReplies: starting at 2, two renderings write 2.TMP and 3.TMP and leave 4.
  report.output_file_name = ReplyFile(context.setup, context.reply_counter++);
  report.long_desc_margin = static_cast<std::size_t>(context.setup.ldesc_margin);
  report.advance_progress = context.host.Progress();
  if (platform::FileExists(report.output_file_name)) platform::RemoveFile(report.output_file_name);
  templates::RunReport(report, items);
}

void RenderPending(ScanContext& context, Request& request, std::string_view template_name,
                   Produce produce) {
  if (request.pending.empty() && produce == Produce::kWhenPending) return;
  templates::Sections sections;
  // The result is not needed: with a template that cannot be opened the sections are empty, and
  // the reply is still rendered and takes its number.
  LoadTemplate(context.setup, template_name, &sections);
  RenderReply(context, std::move(sections), request.pending);
  // Cleared after the rendering, which reads the items by reference; left in place they would
  // appear again in the request's next reply.
  request.pending.clear();
}

bool PostReplies(ScanContext& context, const Request& request) {
  if (request.link == nullptr) return true;
  // Without a reply area no reply can ever be posted: the request is not kept for that.
  if (context.setup.netmail_reply == nullptr || context.setup.netmail_reply[0] == '\0') {
    support::Log('!', "Unable get source data to post new message");
    // The files are erased here because PostReply, which otherwise does it, is not reached.
    for (int32_t n = request.first_reply; n < context.reply_counter; ++n)
      support::EraseFile(ReplyFile(context.setup, n));
    return true;
  }
  if (context.reply_counter > 0) support::Log('*', "Post message");
  bool posted = true;
  // PostReply stands left of the &&, so a failed reply does not stop the ones after it from being
  // sent, yet the failure stays in the result.
  for (int32_t n = request.first_reply; n < context.reply_counter; ++n)
    posted = PostReply(context, request, ReplyFile(context.setup, n)) && posted;
  return posted;
}

}  // namespace tessera::robot
