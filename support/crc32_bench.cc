// crc32_bench.cc -- CRC-32 throughput beside zlib's crc32: files, memory and short texts.
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/fs.h"
#include "support/crc32.h"

namespace {

constexpr std::size_t kFileSize = 64u << 20;

std::string MakeData(std::size_t size) {
  std::mt19937 random(7);
  std::string data(size, '\0');
  for (char& c : data) c = static_cast<char>(random());
  return data;
}

// One 64 MiB file for the whole run, removed at exit.
const std::string& BenchFile() {
  static const std::string path = [] {
    auto file = std::filesystem::temp_directory_path() /
                ("tessera-crc-bench-" + std::to_string(std::random_device{}()));
    std::ofstream(file, std::ios::binary) << MakeData(kFileSize);
    return file.string();
  }();
  static const struct Remover {
    ~Remover() { std::filesystem::remove(path); }
  } remover;
  return path;
}

void BM_CrcFileOurs(benchmark::State& state) {
  const std::string& path = BenchFile();
  for (auto _ : state) benchmark::DoNotOptimize(tessera::support::FileCrc32(path));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_CrcFileZlib(benchmark::State& state) {
  const std::string& path = BenchFile();
  std::vector<unsigned char> block(65536);
  for (auto _ : state) {
    tessera::platform::File file;
    file.Open(path, tessera::platform::OpenMode::kRead);
    uLong crc = crc32(0, nullptr, 0);
    int64_t got;
    while ((got = file.Read(block.data(), static_cast<int64_t>(block.size()))) > 0) {
      crc = crc32(crc, block.data(), static_cast<uInt>(got));
    }
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_CrcMemoryOurs(benchmark::State& state) {
  static const std::string data = MakeData(1u << 20);
  for (auto _ : state) benchmark::DoNotOptimize(tessera::support::TextCrc32(data));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

void BM_CrcMemoryZlib(benchmark::State& state) {
  static const std::string data = MakeData(1u << 20);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

void BM_CrcTextOurs(benchmark::State& state) {
  const std::string text = MakeData(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(tessera::support::TextCrc32(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_CrcTextZlib(benchmark::State& state) {
  const std::string text = MakeData(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_CrcFileOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrcFileZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrcMemoryOurs);
BENCHMARK(BM_CrcMemoryZlib);
BENCHMARK(BM_CrcTextOurs)->Arg(8)->Arg(12)->Arg(32)->Arg(64)->Arg(255);
BENCHMARK(BM_CrcTextZlib)->Arg(8)->Arg(12)->Arg(32)->Arg(64)->Arg(255);

}  // namespace

BENCHMARK_MAIN();
