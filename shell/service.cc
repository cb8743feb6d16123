// service.cc -- what each service code does with the console, the log and the copier.
#include "shell/service.h"

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/fs.h"
#include "shell/log.h"
#include "shell/setup.h"
#include "support/copy.h"
#include "support/paths.h"

namespace tessera::shell {
namespace {

std::string_view TextOf(const char* text) { return text != nullptr ? text : ""; }

std::string CopyPath(const char* text) {
  return support::RemoveTrailingSeparator(platform::NativeSeparators(TextOf(text)));
}

int32_t CopyFile(const char* destination, const char* source, bool move, bool overwrite) {
  const TsSetup& setup = TheSetup();
  support::CopySettings settings;
  settings.sure_swap = setup.sure_swap != 0;
  settings.rename = setup.rename != 0;
  return support::Copy(CopyPath(source), CopyPath(destination), "",
                       move ? support::CopyMode::kMove : support::CopyMode::kCopy,
                       overwrite ? support::Overwrite::kYes : support::Overwrite::kNo, "",
                       settings)
             ? 1
             : 0;
}

}  // namespace

int32_t TS_CALL Service(const char* text1, const char* text2, int32_t number1, int32_t number2,
                        int32_t code) {
  namespace console = platform::console;
  switch (code) {
    case TS_SERVICE_WRITE: console::Write(TextOf(text2)); return 0;
    case TS_SERVICE_END_LINE: console::EndLine(); return 0;
    case TS_SERVICE_CLEAR_SCREEN: console::Clear(); return 0;
    case TS_SERVICE_CLEAR_EOL: console::ClearToLineEnd(); return 0;
    case TS_SERVICE_GET_ATTRIBUTE: return console::Attribute();
    case TS_SERVICE_SET_ATTRIBUTE: console::SetAttribute(number1); return 0;
    case TS_SERVICE_KEY_WAITING: return console::KeyWaiting() ? 1 : 0;
    case TS_SERVICE_READ_KEY: return console::ReadKey();
    case TS_SERVICE_CURSOR_COLUMN: return console::Column();
    case TS_SERVICE_CURSOR_ROW: return console::Row();
    case TS_SERVICE_MOVE_CURSOR: console::MoveTo(number1, number2); return 0;
    case TS_SERVICE_DELETE_LINE: console::DeleteLine(); return 0;
    case TS_SERVICE_INSERT_LINE: console::InsertLine(); return 0;
    case TS_SERVICE_WAIT_ENTER: console::ReadLine(); return 0;
    case TS_SERVICE_WAIT_KEY: console::ReadKey(); return 0;
    case TS_SERVICE_LOG: {
      const std::string_view line = TextOf(text2);
      if (!line.empty()) TheLog().Write(line.front(), line.substr(1));
      return 0;
    }
    case TS_SERVICE_CLOSE_LOG: TheLog().Close(); return 0;
    case TS_SERVICE_COPY: return CopyFile(text1, text2, number1 != 0, number2 != 0);
    default: return 0;
  }
}

}  // namespace tessera::shell
