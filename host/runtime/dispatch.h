// The table through which the calling thread's gl* functions jump.
#pragma once

namespace zelhost {

// The driver's own table: a count, then one procedure for each command. Null makes every command a no-op.
void setDispatchTable(const void* table);

// Where glFinish would jump.
void* finishProcedure();

}  // namespace zelhost
