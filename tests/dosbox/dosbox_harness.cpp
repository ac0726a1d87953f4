#include "tests/dosbox/dosbox_harness.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
const char* configHead = R"([sdl]
output=surface
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cputype=386
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
mididevice=none
[serial]
serial1=disabled
serial2=disabled
[dos]
xms=true
ems=false
umb=false
[autoexec]
)";

std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

DosboxRun::DosboxRun()
{
    char pattern[] = "/tmp/dosbox-run-XXXXXX";
    root_ = mkdtemp(pattern);
    folder_ = root_ / "c";
    fs::create_directory(folder_);
}

DosboxRun::~DosboxRun()
{
    if (!std::getenv("KEEP_DOSBOX_RUNS")) {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
}

void DosboxRun::addFile(const fs::path& source, const std::string& dosName)
{
    fs::copy_file(source, folder_ / dosName, fs::copy_options::overwrite_existing);
}

void DosboxRun::writeFile(const std::string& dosName, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(folder_ / dosName, std::ios::binary);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

void DosboxRun::writeFile(const std::string& dosName, const std::string& text)
{
    writeFile(dosName, std::vector<uint8_t>(text.begin(), text.end()));
}

void DosboxRun::addDisk(const DosboxDisk& disk) { disks_.push_back(disk); }

void DosboxRun::addCommand(const std::string& command) { commands_.push_back(command); }

int DosboxRun::run(int timeoutSeconds)
{
    fs::path config = root_ / "dosbox.conf";
    {
        std::ofstream out(config);
        out << configHead;
        out << "mount c \"" << folder_.string() << "\"\n";
        for (size_t i = 0; i < disks_.size(); i++) {
            const DosboxDisk& d = disks_[i];
            out << "imgmount " << (2 + i) << " \"" << fs::absolute(d.image).string() << "\" -size 512,"
                << d.sectors << "," << d.heads << "," << d.cylinders << " -t hdd -fs none\n";
        }
        out << "c:\n";
        for (const std::string& c : commands_)
            out << c << "\n";
        out << "exit\n";
    }
    std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout " +
                          std::to_string(timeoutSeconds) + " dosbox -conf '" + config.string() +
                          "' -exit -noconsole > '" + (root_ / "dosbox.log").string() + "' 2>&1";
    int status = std::system(command.c_str());
    return status == 0;
}

std::vector<uint8_t> DosboxRun::readFile(const std::string& dosName) const
{
    std::string s = readWhole(folder_ / dosName);
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::string DosboxRun::readText(const std::string& dosName) const { return readWhole(folder_ / dosName); }

bool DosboxRun::exists(const std::string& dosName) const { return fs::exists(folder_ / dosName); }

std::string DosboxRun::log() const { return readWhole(root_ / "dosbox.log"); }

fs::path builtProgram(const std::string& name) { return fs::path(BUILD_DIR) / "bin" / name; }

fs::path builtFile(const std::string& relative) { return fs::path(BUILD_DIR) / relative; }
