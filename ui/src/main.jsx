// The page's faces: Inter for the text, Montserrat for the wordmark, IBM Plex Sans Arabic for Arabic.
// Only these weights are imported, so the build carries exactly the font files the page can use.
import "@fontsource/inter/400.css";
import "@fontsource/inter/500.css";
import "@fontsource/inter/600.css";
import "@fontsource/inter/700.css";
import "@fontsource/montserrat/300.css";
import "@fontsource/montserrat/500.css";
import "@fontsource/ibm-plex-sans-arabic/arabic-400.css";
import "@fontsource/ibm-plex-sans-arabic/arabic-500.css";
import "@fontsource/ibm-plex-sans-arabic/arabic-600.css";
import "@fontsource/ibm-plex-sans-arabic/arabic-700.css";
import "./estilo/index.css";
import { createRoot } from "react-dom/client";
import Aplicativo from "./Aplicativo.jsx";

createRoot(document.getElementById("root")).render(<Aplicativo />);
