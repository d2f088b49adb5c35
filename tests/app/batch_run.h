#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/batch/batch.h"
#include "app/options/command_line.h"
#include "support/temp_dir.h"

namespace morsemid::testing {

/// A batch run in a folder of the test's own: the arguments read as the
/// program reads them, what the run says on its standard output and
/// standard error caught in `out_` and `err_` (emptied for each run).
class BatchRunTest : public TempDirTest {
 protected:
  int Run(const std::vector<std::string>& arguments) {
    out_.str("");
    err_.str("");
    return RunBatch(ParseCommandLine(arguments), out_, err_);
  }

  std::ostringstream out_;
  std::ostringstream err_;
};

}  // namespace morsemid::testing
