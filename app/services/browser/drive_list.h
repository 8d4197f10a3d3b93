#pragma once

#include <string>
#include <vector>

// The drives box of the file browser: one entry per mounted volume of the machine.

enum class DriveType { Unknown, Removable, Fixed, Remote, CdRom, RamDisk };

// The pictures of the entries, by their position among the program's pictures.
inline constexpr int kCdPicture = 18;
inline constexpr int kFloppyPicture = 19;
inline constexpr int kHddPicture = 20;

// What the system tells of one mounted volume.
struct VolumeFacts {
  std::string RootPath;        // the mount point ("" when the system gives none)
  std::string FileSystemType;  // "ext4", "iso9660", "nfs4", "tmpfs", ... ("" when unknown)
  bool Removable = false;      // on a removable medium
};

struct DriveEntry {
  std::string RootPath;  // the folder the entry opens, ending in '/'
  std::string Text;      // mount point, ": " and the type name ("/: FIXED")
  int Picture = kHddPicture;
};

// CDROM for optical file systems, REMOTE for network ones, RAMDISK for memory ones, REMOVABLE
// for removable media, FIXED for the rest; UNKNOWN without a mount point or a type.
DriveType DriveTypeOf(const VolumeFacts& volume);
// "UNKNOWN", "REMOVABLE", "FIXED", "REMOTE", "CDROM", "RAMDISK".
const char* DriveTypeName(DriveType type);
// The floppy picture for removable media, the CD picture for CD drives, the disk for the others.
int DrivePicture(DriveType type);

DriveEntry DriveEntryOf(const VolumeFacts& volume);

// The entries of `volumes` in the order of their mount points.
std::vector<DriveEntry> DriveEntries(const std::vector<VolumeFacts>& volumes);
// The mounted volumes of this machine.
std::vector<VolumeFacts> MountedVolumes();

// The entry of the volume that holds `path`: the one with the longest mount point that contains
// it; -1 when none does.
int DriveIndexOf(const std::vector<DriveEntry>& entries, const std::string& path);
