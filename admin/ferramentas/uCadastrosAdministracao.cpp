/*
 * Fills the program's registries for the administration area, so that callers can reach these
 * screens by a text name or a service interface without including their headers. Each opener name
 * is paired with a lambda that calls the function of the same name. The HTML report view goes in
 * as a service instead, because it needs a report passed to it. Lookups can succeed only after
 * RegistrarCadastrosAdministracao has run.
 */
#include "uCadastrosAdministracao.h"

#include "uAbridores.h"
#include "uCadParametro.h"
#include "uCadParametroTipo.h"
#include "uCadParemetroClassificacao.h"
#include "uCadPerfilDelegavel.h"
#include "uCadUsuario.h"
#include "uConfigParametroUsuario.h"
#include "uConsHistoricoPermissao.h"
#include "uConsMYSQL.h"
#include "uGrupoSeccionamento.h"
#include "uInfoSistema.h"
#include "uMenuPrincipal.h"
#include "uRelPermissoes.h"
#include "uRelatorioHtmlDlg.h"
#include "uUsuarioFuncionario.h"
#include "uUsuarioSeccionamento.h"
#include "uUsuarioSeccionamentoDlg.h"

#include <memory>

namespace cadastrosAdministracao {

// Adapter from the service interface to the free function that opens the dialog. It shares its
// name with the global report struct, so the leading :: is needed to reach that struct.
class TRelatorioHtml : public IRelatorioHtml {
public:
    // The method hides the free function of the same name, so without :: the three-argument call
    // would resolve to this one-argument method and fail to compile.
    void ExecutarRelatorioHtmlDlg(const ::TRelatorioHtml& R) override
    {
        ::ExecutarRelatorioHtmlDlg(R.Html, R.Titulo, R.Subtitulo);
    }
};

} // namespace cadastrosAdministracao

void RegistrarCadastrosAdministracao()
{
    // The string is the lookup key and must match the caller's text exactly; the compiler cannot
    // check it. The lambda body also drops whatever the function returns, such as the form pointer
    // from ExibirConsSQL.
    RegistrarAbridor(QStringLiteral("ExibirCadUsuario"), [] { ExibirCadUsuario(); });
    RegistrarAbridor(QStringLiteral("ExibirCadPerfilDelegavel"), [] { ExibirCadPerfilDelegavel(); });
    RegistrarAbridor(QStringLiteral("ExibirUsuarioFuncionario"), [] { ExibirUsuarioFuncionario(); });
    RegistrarAbridor(QStringLiteral("ExecutarUsuarioSeccionamentoDlg"), [] { ExecutarUsuarioSeccionamentoDlg(); });
    RegistrarAbridor(QStringLiteral("ExibirUsuarioSeccionamento"), [] { ExibirUsuarioSeccionamento(); });
    RegistrarAbridor(QStringLiteral("ExibirGrupoSeccionamento"), [] { ExibirGrupoSeccionamento(); });
    RegistrarAbridor(QStringLiteral("ExibirCadParametroTipo"), [] { ExibirCadParametroTipo(); });
    RegistrarAbridor(QStringLiteral("ExibirCadParemetroClassificacao"), [] { ExibirCadParemetroClassificacao(); });
    RegistrarAbridor(QStringLiteral("ExibirCadParametro"), [] { ExibirCadParametro(); });
    RegistrarAbridor(QStringLiteral("ExibirConfigParametroUsuario"), [] { ExibirConfigParametroUsuario(); });
    RegistrarAbridor(QStringLiteral("ExibirConsSQL"), [] { ExibirConsSQL(); });
    RegistrarAbridor(QStringLiteral("ExibirInfoSistema"), [] { ExibirInfoSistema(); });
    RegistrarAbridor(QStringLiteral("ExibirConsHistoricoPermissao"), [] { ExibirConsHistoricoPermissao(); });
    RegistrarAbridor(QStringLiteral("ExibirRelPermissoes"), [] { ExibirRelPermissoes(); });
    // The registry takes ownership of the adapter, which holds no state of its own.
    TServico<IRelatorioHtml>::Registrar(std::make_unique<cadastrosAdministracao::TRelatorioHtml>());
}
