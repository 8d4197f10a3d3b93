/*
 * Gives each test a folder of its own under the system's temporary folder, along with the file
 * helpers the tests use in it: writing plain and sparse files, changing the current folder for a
 * scope, and reading files and log messages back.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX inside the string itself, which is why pattern is passed as
  // writable data.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(const std::string& name) const {
  return path_ + "/" + name;
}

std::string TempDir::Write(const std::string& name, const Bytes& bytes) const {
  const std::string path = File(name);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

std::string TempDir::WriteSparse(const std::string& name, const std::string& head, size_t size,
                                 const std::string& tail) const {
  if (head.size() + tail.size() > size) throw std::runtime_error("sparse file too small");
  const std::string path = File(name);
  std::ofstream(path, std::ios::binary) << head;
  // Growing the file leaves a hole after head; with head "ab", size 10 and tail "xyz" it grows to
  // 7 bytes, and the append brings it to 10.
  std::filesystem::resize_file(path, size - tail.size());
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << tail;
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

CurrentFolder::CurrentFolder(const std::string& folder)
    : previous_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

std::vector<std::string> LogMessages(const std::string& path) {
  static const std::regex prefix("^[0-9]+:[0-9]{2}:[0-9]{2}\\.[0-9]{3}: ");
  std::vector<std::string> messages;
  std::istringstream in(ReadText(path));
  for (std::string line; std::getline(in, line);) {
    messages.push_back(
        std::regex_replace(line, prefix, "", std::regex_constants::format_first_only) + "\n");
  }
  return messages;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives empty bytes.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& path) {
  const Bytes bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace testsupport
