/*
 * Builds the drives box from the volumes Qt reports as mounted. MountedVolumes gathers each
 * volume's mount point, file system type and whether its device is removable. DriveEntries copies
 * the volumes, sorts them by mount point and turns each into an entry; the entry's type comes from
 * DriveTypeOf, which checks the kinds in a fixed order. DriveIndexOf then finds the entry a path
 * belongs to by the longest matching mount point.
 */
#include "drive_list.h"

#include <QFile>
#include <QStorageInfo>
#include <algorithm>
#include <array>
#include <string_view>

#include "platform/removable_device.h"

namespace {

bool OneOf(std::string_view value, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool IsOptical(std::string_view type) {
  return OneOf(type, {"iso9660", "udf", "cd9660", "hsfs"});
}

bool IsNetwork(std::string_view type) {
  return OneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "ceph",
                      "glusterfs", "lustre", "sshfs", "davfs", "fuse.sshfs", "fuse.davfs2",
                      "fuse.glusterfs", "fuse.rclone", "fuse.s3fs"});
}

bool IsMemory(std::string_view type) {
  return OneOf(type, {"tmpfs", "ramfs"});
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

DriveType DriveTypeOf(const VolumeFacts& volume) {
  // A volume that Qt reports as invalid arrives here with both fields empty.
  if (volume.RootPath.empty() || volume.FileSystemType.empty()) return DriveType::Unknown;
  // Optical is checked before removable, so a disc in a removable drive counts as CDROM.
  if (IsOptical(volume.FileSystemType)) return DriveType::CdRom;
  if (IsNetwork(volume.FileSystemType)) return DriveType::Remote;
  if (IsMemory(volume.FileSystemType)) return DriveType::RamDisk;
  if (volume.Removable) return DriveType::Removable;
  return DriveType::Fixed;
}

const char* DriveTypeName(DriveType type) {
  switch (type) {
    case DriveType::Removable:
      return "REMOVABLE";
    case DriveType::Fixed:
      return "FIXED";
    case DriveType::Remote:
      return "REMOTE";
    case DriveType::CdRom:
      return "CDROM";
    case DriveType::RamDisk:
      return "RAMDISK";
    case DriveType::Unknown:
      // Unknown, and any value outside the enumeration, reach the return below.
      break;
  }
  return "UNKNOWN";
}

int DrivePicture(DriveType type) {
  if (type == DriveType::Removable) return kFloppyPicture;
  if (type == DriveType::CdRom) return kCdPicture;
  return kHddPicture;
}

DriveEntry DriveEntryOf(const VolumeFacts& volume) {
  const DriveType type = DriveTypeOf(volume);
  // The folder the entry opens gets a trailing slash, while the text keeps the mount point as
  // given: "/media/usb" gives "/media/usb/" and "/media/usb: REMOVABLE".
  return DriveEntry{WithSlash(volume.RootPath), volume.RootPath + ": " + DriveTypeName(type),
                    DrivePicture(type)};
}

std::vector<DriveEntry> DriveEntries(const std::vector<VolumeFacts>& volumes) {
  std::vector<VolumeFacts> sorted = volumes;
  // Sorts by the byte order of the mount points; volumes with equal ones keep the order the system
  // gave.
  std::stable_sort(sorted.begin(), sorted.end(), [](const VolumeFacts& a, const VolumeFacts& b) {
    return a.RootPath < b.RootPath;
  });
  std::vector<DriveEntry> entries;
  entries.reserve(sorted.size());
  for (const VolumeFacts& volume : sorted)
    entries.push_back(DriveEntryOf(volume));
  return entries;
}

std::vector<VolumeFacts> MountedVolumes() {
  std::vector<VolumeFacts> volumes;
  for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
    VolumeFacts volume;
    if (storage.isValid()) {
      // encodeName gives the path as local 8-bit file-name bytes rather than Qt's UTF-16.
      volume.RootPath = QFile::encodeName(storage.rootPath()).toStdString();
      volume.FileSystemType = storage.fileSystemType().toStdString();
      volume.Removable = platform::IsRemovableDevice(storage.device().toStdString());
    }
    // An invalid volume is still listed, with empty facts, so it ends up as UNKNOWN.
    volumes.push_back(std::move(volume));
  }
  return volumes;
}

int DriveIndexOf(const std::vector<DriveEntry>& entries, const std::string& path) {
  // The added slash makes "/media/usb" match the root "/media/usb/" and keeps "/media/usbstick"
  // from matching it.
  const std::string folder = WithSlash(path);
  int best = -1;
  size_t bestLength = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string& root = entries[i].RootPath;
    // Ties keep the earlier entry, because only a strictly longer root replaces the best one so
    // far.
    if (folder.compare(0, root.size(), root) == 0 && (best < 0 || root.size() > bestLength)) {
      best = static_cast<int>(i);
      bestLength = root.size();
    }
  }
  return best;
}
