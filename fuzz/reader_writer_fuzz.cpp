// Feeds arbitrary bytes through the reader and the writer in memory and
// checks what the validator would be given.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "diagnostics/diagnostics.h"
#include "input/keyword_map.h"
#include "input/prefix_reader.h"
#include "output/config_writer.h"
#include "output/text_output.h"

namespace {

// Thrown in place of ending the process: a fatal input ends one case.
struct RunEnded {
  int status;
};

void ThrowRunEnded(int status) {
  throw RunEnded{status};
}

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// Every stored value is something the writer can put on one line of its
// list without ending the list early or carrying what the reader removes:
// each a line of one to eight bytes with its CR LF.
void CheckStoredValues() {
  for (const pfx::KeywordEntry& entry : pfx::KeywordMap) {
    Check(entry.count <= entry.capacity);
    const std::string_view lines(entry.lines, entry.size);
    int count = 0;
    for (std::size_t start = 0; start < lines.size(); ++count) {
      const std::size_t end = lines.find("\r\n", start);
      Check(end != std::string_view::npos);
      const std::string_view text = lines.substr(start, end - start);
      Check(!text.empty() && text.size() <= 8);
      Check(text.find_first_of(std::string_view("-\r\n;#\0\x1a", 7)) ==
            std::string_view::npos);
      start = end + 2;
    }
    Check(count == entry.count);
  }
  const pfx::KeywordEntry& toll = pfx::KeywordMap[pfx::kTollPrefixesIndex];
  const pfx::KeywordEntry& local = pfx::KeywordMap[pfx::kLocalPrefixesIndex];
  Check(toll.count == local.count &&
        std::string_view(toll.lines, toll.size) ==
            std::string_view(local.lines, local.size));
}

// Every line of the output ends with CR LF, and there are six headers.
void CheckOutput(std::string_view output) {
  Check(output.size() >= 4 && output.substr(output.size() - 4) == "\r\n\r\n");
  int headers = 0;
  std::size_t start = 0;
  while (start < output.size()) {
    const std::size_t end = output.find('\n', start);
    Check(end != std::string_view::npos && end > start &&
          output[end - 1] == '\r');
    const std::string_view line = output.substr(start, end - 1 - start);
    Check(line.find('\r') == std::string_view::npos);
    for (std::size_t i = 0; i < pfx::kPrefixTypeIndex; ++i) {
      headers += line == pfx::KeywordMap[i].header ? 1 : 0;
    }
    start = end + 1;
  }
  Check(headers == 6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  pfx::EndRunHook = ThrowRunEnded;
  pfx::ResetKeywordMap();
  pfx::InputFile input =
      pfx::InputFromText(reinterpret_cast<const char*>(data), size);
  try {
    pfx::ReadPrefixFile(input);
  } catch (const RunEnded& ended) {
    Check(ended.status == pfx::kFatalStatus);  // a full list
    return 0;
  }
  CheckStoredValues();

  std::string bytes;
  pfx::TextOutput output;
  static char buffer[512];
  pfx::OutputToSink(output,
                    [](void* context, const char* text, std::size_t count) {
                      static_cast<std::string*>(context)->append(text, count);
                      return true;
                    },
                    &bytes, {buffer, sizeof buffer});
  const bool written = pfx::WriteConfig(output, pfx::DateTime{});
  Check(pfx::FlushText(output) && written);
  CheckOutput(bytes);
  return 0;
}
