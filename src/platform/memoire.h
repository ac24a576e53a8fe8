#pragma once

// The process's memory as the system sees it.

#include <QtGlobal>

namespace tt {

// Gives the pages of memory freed so far back to the system. The allocator keeps
// freed memory for later allocations, in one pool per thread that allocated, so a
// large piece of work spread over threads leaves the process holding what its
// temporaries took long after they are gone. Safe on any thread; takes a few
// milliseconds.
void rendreMemoireLibre();

// Makes the pages of a block just allocated resident at once, before it is
// written: a large list then costs one call to the system instead of one fault
// per page (on a virtual machine, writing the pages afterwards still costs about
// half what faulting them did). The block's contents are not changed. Does
// nothing where the system cannot, or for a block under a page.
void peupler(const void* debut, qsizetype octets);

// The process's resident memory in bytes; 0 where the system does not tell.
qint64 memoireResidente();

} // namespace tt
