/*
 * Puts PieceWorkers through its contract with tiny fake encoders instead of a codec: the order of
 * writing, the limit on pieces held at once, and the way a worker's failure reaches the caller.
 * Each test submits one-sample pieces, so a piece can be recognised by its value, and lets Finish
 * bring in the rest. The encoding callbacks run on several threads at once, so the flags and
 * counters they share are atomic.
 */
#include "convert/outputs/encoding/piece_workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <new>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "core/error_stop.h"

namespace morsemid {
namespace {

// A piece's "encoding": its first sample as one byte.
EncodedPiece Tag(std::int64_t, std::vector<std::int16_t> samples) {
  EncodedPiece piece;
  // at() throws on an empty piece, so a lost sample ends as a worker failure and not as a stray
  // byte.
  piece.bytes.push_back(static_cast<unsigned char>(samples.at(0)));
  return piece;
}

TEST(PieceWorkersTest, WritesEveryPieceInOrderWhateverOrderTheyFinishIn) {
  std::vector<std::int64_t> indices;
  std::vector<unsigned char> bytes;
  // The first five pieces each wait for the next one to start: the first
  // six come back in reverse order.
  std::array<std::atomic<bool>, 6> started{};
  // Six workers are the fewest that work here: with five, pieces 0 to 4 would hold them all while
  // piece 4 waits for a piece 5 that cannot start.
  PieceWorkers workers(
      6,
      [&](std::int64_t index, std::vector<std::int16_t> samples) {
        if (index < 6) started[static_cast<std::size_t>(index)] = true;
        if (index < 5) {
          while (!started[static_cast<std::size_t>(index + 1)]) std::this_thread::yield();
        }
        return Tag(index, std::move(samples));
      },
      [&](std::int64_t index, EncodedPiece& piece) {
        // Plain vectors without a lock: the test counts on the writing calls not overlapping.
        indices.push_back(index);
        bytes.insert(bytes.end(), piece.bytes.begin(), piece.bytes.end());
      },
      "while writing X.FLAC", "libtest");
  for (std::int16_t i = 0; i < 60; ++i) workers.Submit({i});
  workers.Finish();
  ASSERT_EQ(indices.size(), 60u);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    EXPECT_EQ(indices[i], static_cast<std::int64_t>(i));
    EXPECT_EQ(bytes[i], i);
  }
}

TEST(PieceWorkersTest, KeepsNoMorePiecesOutThanTwoBeyondItsWorkers) {
  std::atomic<int> out{0};
  std::atomic<int> most{0};
  std::atomic<bool> release{false};
  PieceWorkers workers(
      3,
      [&](std::int64_t index, std::vector<std::int16_t> samples) {
        // The first piece holds every later one back from being written
        // until the sixth is taken: by then the caller has submitted as
        // many as it may before it waits.
        if (index == 0) {
          while (!release) std::this_thread::yield();
        }
        // Piece 0 is freed only when index 5 is being encoded, so a pool that took fewer than six
        // pieces would hang here.
        if (index >= 5) release = true;
        return Tag(index, std::move(samples));
      },
      [&](std::int64_t, EncodedPiece&) { --out; }, "while writing X.FLAC", "libtest");
  for (std::int16_t i = 0; i < 20; ++i) {
    ++out;
    most = std::max(most.load(), out.load());
    workers.Submit({i});
  }
  workers.Finish();
  EXPECT_EQ(out, 0);
  // A piece is counted before Submit takes it, hence the 1 on top of 3 workers and 2 spare pieces.
  EXPECT_LE(most, 3 + 2 + 1);
}

enum class Failure { kMemory, kCodec, kDisk };

struct FailureCase {
  const char* name;
  Failure failure;
  const char* message;
  const char* where;
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

class PieceWorkersFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PieceWorkersFailureTest, AWorkersFailureStopsTheCallerWithWhatFailed) {
  const FailureCase& failure = GetParam();
  PieceWorkers workers(
      4,
      [&](std::int64_t index, std::vector<std::int16_t> samples) {
        if (index == 5) {
          if (failure.failure == Failure::kMemory) throw std::bad_alloc();
          if (failure.failure == Failure::kDisk) throw ErrorStop("Disk full", "while writing X.WAV");
          throw std::runtime_error("libtest: error -3");
        }
        return Tag(index, std::move(samples));
      },
      [](std::int64_t, EncodedPiece&) {}, "while writing X.FLAC", "libtest");
  try {
    // The failure may surface in a later Submit or only in Finish, so both stand inside the try.
    for (std::int16_t i = 0; i < 40; ++i) workers.Submit({i});
    workers.Finish();
    FAIL() << "no error stop";
  } catch (const ErrorStop& stop) {
    EXPECT_EQ(stop.message(), failure.message);
    EXPECT_EQ(stop.where(), failure.where);
  }
}

// The stop of the last case names X.WAV while the pool was given X.FLAC, so a stop wrapped anew
// would show.
INSTANTIATE_TEST_SUITE_P(
    Failures, PieceWorkersFailureTest,
    ::testing::Values(
        FailureCase{"memory", Failure::kMemory, "Out of memory", "while writing X.FLAC (libtest)"},
        FailureCase{"codec", Failure::kCodec, "Device I/O error",
                    "while writing X.FLAC (libtest: error -3)"},
        FailureCase{"its_own_stop", Failure::kDisk, "Disk full", "while writing X.WAV"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace morsemid
