// Files in and out of FAT images with mtools, and the other outside commands of the FreeDOS
// tests, each bounded by a timeout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Runs a shell command under `timeout`. 1 when it exited with status 0; its output (standard
// output and standard error) goes to output.
int runBounded(const std::string& shellCommand, std::string& output, int seconds = 30);

// An image as mtools names it: the file, and for a partition inside a hard disk image the byte
// offset of its first sector ("disk.img@@32256").
std::string mtoolsImage(const std::filesystem::path& image, uint64_t byteOffset = 0);

// Copies a host file into the image's root folder under a DOS name, replacing what was there.
// 1 when done; otherwise error says what mtools said.
int copyIntoImage(const std::string& image, const std::filesystem::path& source, const std::string& dosName,
                  std::string& error);

// A file of the image's root folder, as bytes. 1 when it is there.
int readFromImage(const std::string& image, const std::string& dosName, std::vector<uint8_t>& bytes);

std::vector<uint8_t> readHostBytes(const std::filesystem::path& path);
int writeHostBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
