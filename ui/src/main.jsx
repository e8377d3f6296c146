import { createRoot } from "react-dom/client";

createRoot(document.getElementById("root")).render(<p>Qorvel Photos</p>);
