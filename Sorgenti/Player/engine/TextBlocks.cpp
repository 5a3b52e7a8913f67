/*
 * Defines the defaulted destructor of TextBlocks outside its class.
 */
#include "TextBlocks.h"

TextBlocks::~TextBlocks() = default;
