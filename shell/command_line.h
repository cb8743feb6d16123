// command_line.h -- the command string, the command words in it and the home directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessera::shell {

// " " + program path + " " + argument 1 + " " + argument 2 ..., cut to 255 characters.
std::string CommandString(std::string_view program, const std::vector<std::string>& arguments);

// The command words of a command string: SCAN, PURGE, ANNOUNCE and TOSS in any letter
// case anywhere in it, DEBUG only in upper case.
struct Commands {
  bool scan = false;
  bool purge = false;
  bool announce = false;
  bool toss = false;
  bool debug = false;
};
Commands FindCommands(std::string_view command_string);

// Where the home directory comes from, besides the arguments.
struct HomeSources {
  std::string environment;        // the TESSERA variable
  std::string program_directory;  // the folder of the executable
  std::string current_directory;
};

// The home directory: the text from the 9th character on of the last argument that
// contains "-CONFIG "; if there is none or it is empty, the TESSERA variable; if that is
// empty, the program's folder; the current directory when all are empty. One trailing
// separator is removed ("\" counts as one).
std::string HomeDirectory(const std::vector<std::string>& arguments, const HomeSources& sources);

}  // namespace tessera::shell
