// Status codes. They travel in plain `int` error words and results, so they are constants rather than an enum.
// A code that only one routine gives is named beside that routine.
#pragma once

namespace yelt::Status {

inline constexpr int Ok = 0;
inline constexpr int NotUsable = 6;   ///< the element may not be used or changed
inline constexpr int Malformed = 23;  ///< inconsistent crossings, or a malformed faceted solid
inline constexpr int WrongType = 27;  ///< also: not in the model, not ready, cannot be decoded
inline constexpr int NoMemory = 36;
inline constexpr int Interrupted = 48;
inline constexpr int BadTopology = 89;    ///< also: a face or loop number out of range
inline constexpr int Unexpected = 100;    ///< the model is not built as the routine expects
inline constexpr int Empty = 142;         ///< nothing to write, or a polygon without area
inline constexpr int HostError = 161;     ///< the host raised an error inside an error frame
inline constexpr int Inconsistent = 186;  ///< counts or records that contradict each other
inline constexpr int MissingBlock = 202;
inline constexpr int BadMode = 256;
inline constexpr int BadArgument = 262;
inline constexpr int NoDescription = 302;  ///< an element lacks the block that defines it
inline constexpr int StackFault = 344;
inline constexpr int TooLarge = 527;  ///< a count of a faceted solid would pass 32767
inline constexpr int WrongWorkspaceState = 2001;
inline constexpr int OutOfOrder = 3999;  ///< a call outside its scope, or inconsistent working records

}  // namespace yelt::Status
