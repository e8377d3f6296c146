// The page's files on the program's own scheme: registered as secure and open to CORS on the web context, each
// request answered from the embedded files with the content-security policy; anything else gets a 404.
#include <optional>
#include <string>

#include "aplicacao_gtk.hpp"
#include "plataforma/ativos.hpp"

namespace plataforma {

void AplicacaoGtk::registrar_esquema() {
  const std::string esquema(ESQUEMA);
  // The context keeps this as a bare pointer with no destroy callback, so the object must outlive
  // any request the scheme can still deliver.
  webkit_web_context_register_uri_scheme(contexto_web_, esquema.c_str(), &AplicacaoGtk::ao_pedir_arquivo, this,
                                         nullptr);
  WebKitSecurityManager* seguranca = webkit_web_context_get_security_manager(contexto_web_);
  webkit_security_manager_register_uri_scheme_as_secure(seguranca, esquema.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(seguranca, esquema.c_str());
}

void AplicacaoGtk::ao_pedir_arquivo(WebKitURISchemeRequest* pedido, gpointer dados) {
  auto* self = static_cast<AplicacaoGtk*>(dados);
  const char* uri = webkit_uri_scheme_request_get_uri(pedido);
  const char* caminho = webkit_uri_scheme_request_get_path(pedido);
  std::optional<std::string> conteudo;
  // A null URI or path, a URI outside the program's page and a file that is not found all leave
  // conteudo empty, and so share the 404 below.
  if (uri && caminho && pagina_do_programa(uri)) conteudo = buscar_ativo(self->contexto_.arquivos, caminho);

  const bool achou = conteudo.has_value();
  std::string corpo = achou ? std::move(*conteudo) : std::string("not found");
  // The path's type is looked up only when a file was found, which also means caminho is not null
  // here.
  const std::string tipo(achou ? tipo_de_conteudo(caminho) : std::string_view("text/plain; charset=utf-8"));
  const gsize tamanho = corpo.size();
  // g_bytes_new copies the body, so the stream does not depend on corpo, which dies when this
  // function returns.
  GBytes* bytes = g_bytes_new(corpo.data(), corpo.size());
  GInputStream* fluxo = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* resposta = webkit_uri_scheme_response_new(fluxo, static_cast<gint64>(tamanho));
  // The response holds its own reference to the stream, as the stream does to the bytes, so the
  // local ones can go.
  g_object_unref(fluxo);
  webkit_uri_scheme_response_set_status(resposta, achou ? 200 : 404, achou ? "OK" : "Not Found");
  webkit_uri_scheme_response_set_content_type(resposta, tipo.c_str());
  SoupMessageHeaders* cabecalhos = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(cabecalhos, "Content-Type", tipo.c_str());
  // The policy is sent with the 404 as well as with the files.
  soup_message_headers_append(cabecalhos, "Content-Security-Policy", self->contexto_.politica.c_str());
  soup_message_headers_append(cabecalhos, "X-Content-Type-Options", "nosniff");
  // The response takes ownership of the headers, so they are not freed here.
  webkit_uri_scheme_response_set_http_headers(resposta, cabecalhos);
  webkit_uri_scheme_request_finish_with_response(pedido, resposta);
  g_object_unref(resposta);
}

}  // namespace plataforma
