#include "monetisation/popup_dont_close_android_button.h"
