// The overlay's keys, shown by the settings and by the overlay itself, which loads without the
// settings view.
export const TOGGLE_HOTKEY = "Ctrl + Shift + V";
export const CLICK_KEY = "Tab";
