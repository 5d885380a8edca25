#pragma once
// Folder trees exchanged with the tablet program for Android and iOS: the
// download folder structure, its zip bundle, unpacking bundles and zipped
// packages that come back, and the download of the tablet setup program.
// Messages go through the direct message box, so they show in every run mode.
#include <array>
#include <cstdint>
#include <string>

// The exchange root "C:\QuorvelInfo\AndroidIOS_Exchange" on this platform.
std::string TabletExchangeRoot();
// The six sub-folders of a download folder, in the order they are made.
extern const std::array<const char*, 6> kTabletSubFolders;
// The settings value (section "Options") with the web address of the tablet
// setup program.
inline constexpr const char* kTabletSetupAddressValue = "TabletSetupAddress";

// True for a folder that archives must not be made in or unpacked into: the
// root of drive C (as mapped here) or the file-system root.
bool IsProtectedDriveRoot(const std::string& folder);

// 40140: the user picks a folder below the exchange root; the six
// sub-folders are made in it.
void CreateTabletFolders();
// 40141: the user picks a download folder; its contents are zipped, with
// sub-folders, into <folder>.zip beside it.
void CreateTabletBundle();
// What an upload from the tablet program may unpack to in all: its cruises,
// shapes and way points, with room to spare.
inline constexpr std::uint64_t kTabletUploadMaxBytes = std::uint64_t{1} << 30;
// 40152 (packageFlag 0) and 40154 (packageFlag non-zero): the user picks a
// zip; it is listed first and refused whole when an entry is absolute,
// climbs out with "..", is a link or special file, or when it would unpack to
// more than SevenZipUnpackLimits allow, with at most kTabletUploadMaxBytes in
// all. The refusal says which bound it passed. Otherwise it is unpacked into a private
// folder, looked over, and moved into a folder of the zip's name beside it;
// files already there are replaced only when the user agrees.
void ExtractUploadedZip(int packageFlag);
// 40142: opens the setup program's download address in the web browser
// (only http and https addresses; nothing downloaded is ever run here).
void OpenTabletSetupDownload();
