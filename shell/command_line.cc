// command_line.cc -- command string, command words and the home directory rules.
#include "shell/command_line.h"

#include "platform/fs.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::shell {

std::string CommandString(std::string_view program, const std::vector<std::string>& arguments) {
  std::string command = " " + std::string(program);
  for (const std::string& argument : arguments) command += " " + argument;
  return support::Cut255(command);
}

Commands FindCommands(std::string_view command_string) {
  const std::string upper = support::Upper(command_string);
  auto has = [&upper](std::string_view word) { return upper.find(word) != std::string::npos; };
  Commands commands;
  commands.scan = has("SCAN");
  commands.purge = has("PURGE");
  commands.announce = has("ANNOUNCE");
  commands.toss = has("TOSS");
  commands.debug = command_string.find("DEBUG") != std::string_view::npos;
  return commands;
}

namespace {
std::string WithoutTrailingSeparator(std::string_view path) {
  return support::RemoveTrailingSeparator(platform::NativeSeparators(path));
}
}  // namespace

std::string HomeDirectory(const std::vector<std::string>& arguments, const HomeSources& sources) {
  std::string home;
  for (const std::string& argument : arguments) {
    if (argument.find("-CONFIG ") == std::string::npos) continue;
    home = argument.size() > 8 ? WithoutTrailingSeparator(argument.substr(8)) : std::string();
  }
  if (home.empty()) home = sources.environment;
  if (home.empty()) home = sources.program_directory;
  home = WithoutTrailingSeparator(home);
  if (home.empty()) home = WithoutTrailingSeparator(sources.current_directory);
  return home;
}

}  // namespace tessera::shell
