#pragma once

#include <ostream>
#include <string_view>

#include "convert/conversion_listener.h"

namespace morsemid {

/// The echo of a batch run with --play: each sign written on `out` (a
/// terminal) as it sounds, the line ended when the text has been heard.
/// Without a terminal it shows nothing.
class PlayedEcho : public ConversionListener {
 public:
  PlayedEcho(std::ostream& out, bool shown) : out_(out), shown_(shown) {}
  ~PlayedEcho() override;
  PlayedEcho(const PlayedEcho&) = delete;
  PlayedEcho& operator=(const PlayedEcho&) = delete;

  void Keyed(std::string_view sign) override;

 private:
  std::ostream& out_;
  bool shown_;
  bool line_open_ = false;
};

}  // namespace morsemid
