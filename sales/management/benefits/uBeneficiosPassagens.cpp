/*
 * Connects the student and benefit screens to the rest of the program through two registries. The
 * student dialog is registered as a service, which a caller runs modally and which answers with a
 * bool. The screens are registered as openers under a text name, so a caller needs the name and
 * not the form's header. Registration must come before the first lookup of a service or name.
 */
#include "uBeneficiosPassagens.h"

#include "uAbridores.h"
#include "uCadCortesiaAutorizacao.h"
#include "uCadEntidadeEstudantil.h"
#include "uRelCortesiaAutorizada.h"
#include "uSubstPassagem.h"
#include "uRelCadBeneficios.h"
#include "uRelDemoPasGratuitasParciais.h"
#include "uRelGratuidadeNaoEmbarcadas.h"
#include "uPessoaEstudanteDlg.h"
#include "uServicos.h"
#include "uSubstituicaoAutorizacao.h"
#include "uSubstituicaoIsencao.h"
#include "uTrocaTitularAutorizacao.h"
#include "uServicosBilhetes.h"
#include "uSituacaoPessoaBeneficio.h"

#include <memory>

namespace beneficiosPassagens {

// Adapts the free function to the service interface. The leading :: is needed: without it the
// method would find its own name first and call itself without end.
class TPessoaEstudante : public IPessoaEstudante {
public:
    bool ExecutarPessoaEstudanteDlg() override { return ::ExecutarPessoaEstudanteDlg(); }
};

} // namespace beneficiosPassagens

void RegistrarBeneficiosPassagens()
{
    TServico<IPessoaEstudante>::Registrar(std::make_unique<beneficiosPassagens::TPessoaEstudante>());
    // The text is the lookup key, so renaming it here means renaming it wherever it is asked for.
    // The lambda drops the form pointer that the function returns.
    RegistrarAbridor(QStringLiteral("ExibirPessoaEstudanteDlg"), [] { ExibirPessoaEstudanteDlg(); });
    RegistrarAbridor(QStringLiteral("ExibirCadEntidadeEstudantil"), [] { ExibirCadEntidadeEstudantil(); });
    RegistrarAbridor(QStringLiteral("ExibirSituacaoPessoaBeneficio"), [] { ExibirSituacaoPessoaBeneficio(); });
    RegistrarAbridor(QStringLiteral("ExibirRelCadBeneficios"), [] { ExibirRelCadBeneficios(); });
    RegistrarAbridor(QStringLiteral("ExibirRelGratuidadeNaoEmbarcadas"), [] { ExibirRelGratuidadeNaoEmbarcadas(); });
    RegistrarAbridor(QStringLiteral("ExibirSubstituicaoIsencao"), [] { ExibirSubstituicaoIsencao(); });
    RegistrarAbridor(QStringLiteral("ExibirTrocaTitularAutorizacao"), [] { ExibirTrocaTitularAutorizacao(); });
    RegistrarAbridor(QStringLiteral("ExibirSubstituicaoAutorizacao"), [] { ExibirSubstituicaoAutorizacao(); });
    RegistrarAbridor(QStringLiteral("ExibirFormCadCortesiaAutorizacao"), [] { ExibirFormCadCortesiaAutorizacao(); });
    RegistrarAbridor(QStringLiteral("ExibirRelCortesiaAutorizada"), [] { ExibirRelCortesiaAutorizada(); });
    RegistrarAbridor(QStringLiteral("ExibirSubstPassagem"), [] { ExibirSubstPassagem(); });
    RegistrarAbridor(QStringLiteral("ExibirRelDemoPasGratuitasParciais"), [] { ExibirRelDemoPasGratuitasParciais(); });
}
