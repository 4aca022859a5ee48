// Runs of commands that belong together. Single commands seldom happen to make a whole primitive or a
// complete texture, and most of the driver lies behind those.
#pragma once

#include "client.h"

void drawPrimitive(Client& client);
void drawFromArrays(Client& client);
void drawMesh(Client& client);
void drawImage(Client& client);
void defineTexture(Client& client);
void setLighting(Client& client);
void setFragmentState(Client& client);
void setTransformation(Client& client);
void generateCoordinates(Client& client);
void listAnyCommands(Client& client);
void issueAnyCommands(Client& client);
void enterRenderMode(Client& client);
// Draws the colours that saturate through one of the fast rasterizer's kernels, many of which random state
// reaches only seldom.
void sweepKernels(Client& client);

// Undoes the state that hides what is drawn or keeps it off the fast paths.
void makeVisible(Client& client);
