// scan_context.h -- what one SCAN shares among its requests, and the request in progress.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "robot/config_files.h"
#include "robot/config_index.h"
#include "robot/robot_host.h"
#include "template/report_item.h"
#include "tessera/plugin.h"

namespace tessera::robot {

struct ScanContext {
  ScanContext(TsSetup& setup_record, TsList* config_lines, RobotHost& robot_host)
      : setup(setup_record), lines(config_lines), host(robot_host) {}

  // Built at the first request, so that a SCAN without one costs nothing.
  const ConfigIndex& Index() {
    if (index == nullptr) index = std::make_unique<ConfigIndex>(setup, lines);
    return *index;
  }

  TsSetup& setup;
  TsList* lines;
  RobotHost& host;
  std::unique_ptr<ConfigIndex> index;
  ConfigFiles files;
  // Reply files are named by this counter, which runs over the whole SCAN.
  int32_t reply_counter = 0;
};

// One authenticated request of a link, while its body lines run.
struct Request {
  TsStoredAddress from{};  // the sender
  TsStoredAddress to{};    // the own address the request was sent to
  TsLink* link = nullptr;
  std::vector<templates::ReportItem> pending;
  // The first reply file of this request; earlier ones belong to earlier requests.
  int32_t first_reply = 0;
};

}  // namespace tessera::robot
