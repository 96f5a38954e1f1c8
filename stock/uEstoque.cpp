/*
 * Makes the stock screens reachable from the rest of the program by name and by interface, so that
 * a caller needs none of their headers. One function fills two registries: text keys, each tied to
 * a lambda that opens a screen, and service slots, which receive small adapters over this
 * subsystem's own functions. The lambdas hold only the call, so registering opens no screen. The
 * registration has to run before anything looks up these names or services.
 */
#include "uEstoque.h"

#include "uAbridores.h"
#include "uBaixaCancelamento.h"
#include "uBaixaConsumo.h"
#include "uBaixaDestruicao.h"
#include "uBaixaExtravio.h"
#include "uCadProduto.h"
#include "uCadProdutoImpressora.h"
#include "uConsProdutoIndividual.h"
#include "uConsEstoqueAIDF.h"
#include "uConsEstoqueIntervalo.h"
#include "uConsInventarioEstoque.h"
#include "uConsProdutoIndividualMov.h"
#include "uConsProdutoSeqNaoUsada.h"
#include "uConsRemessaEstoque.h"
#include "uConsRemessaEstoqueAgente.h"
#include "uEntradaEstoque.h"
#include "uFormulario.h"
#include "uImpressoDlg.h"
#include "uRelEntradasEstoque.h"
#include "uRelProdutos.h"
#include "uRelTaloesVendidos.h"
#include "uRemessaEstoque.h"
#include "uRemessaEstoqueAgente.h"
#include "uRemessaEstoqueCob.h"
#include "uRemessaEstoqueAgenteRec.h"
#include "uRemessaEstoqueCobRec.h"
#include "uRemessaEstoqueRec.h"
#include "uRemessaMalote.h"
#include "uRemessaMaloteRec.h"
#include "uServicosBilhetes.h"
#include "uServicosEstoque.h"

#include <memory>

namespace {

// Lets code that knows only the interface open the movement query for one numbered form. It holds
// no state, so one registered instance can serve repeated calls.
class TMovimentacaoIndividual : public IMovimentacaoIndividual {
public:
    void AbrirMovimentacao(const QString& Produto_Codigo, const QString& Produto_Descricao, long long Numero) override
    {
        // The opener returns the screen, and the product and number are handed to that same screen
        // at once; the call relies on the returned pointer not being null.
        ExibirConsProdutoIndividualMov()->Predefinir(Produto_Codigo, Produto_Descricao, Numero);
    }
};

class TSelecionarImpresso : public ISelecionarImpresso {
public:
    // The leading :: is needed: inside the class the plain name finds this method first, and the
    // call would recurse without end. The chosen form goes back through the reference.
    bool SelecionarImpresso(TImpresso& Impresso) override { return ::SelecionarImpresso(Impresso); }
};

} // namespace

// Each key is the text of the call it makes. If a function is renamed, its key has to stay as it
// was for as long as a stored command still uses the old text.
void RegistrarEstoque()
{
    RegistrarAbridor(QStringLiteral("ExibirCadProduto"), [] { ExibirCadProduto(); });
    RegistrarAbridor(QStringLiteral("ExibirRelProdutos"), [] { ExibirRelProdutos(); });
    RegistrarAbridor(QStringLiteral("ExibirEntradaEstoque"), [] { ExibirEntradaEstoque(); });
    RegistrarAbridor(QStringLiteral("ExibirRelEntradasEstoque"), [] { ExibirRelEntradasEstoque(); });
    RegistrarAbridor(QStringLiteral("ExibirConsProdutoIndividual"), [] { ExibirConsProdutoIndividual(); });
    RegistrarAbridor(QStringLiteral("ExibirCadProdutoImpressora"), [] { ExibirCadProdutoImpressora(); });
    RegistrarAbridor(QStringLiteral("ExibirFormulario"), [] { ExibirFormulario(); });
    RegistrarAbridor(QStringLiteral("AbrirRemessaEstoque"), [] { AbrirRemessaEstoque(); });
    RegistrarAbridor(QStringLiteral("ExibirRemessaEstoqueRec"), [] { ExibirRemessaEstoqueRec(); });
    RegistrarAbridor(QStringLiteral("ExibirConsRemessaEstoque"), [] { ExibirConsRemessaEstoque(); });
    // A registered opener takes no argument, so each direction of the agent shipment has a key and
    // a function of its own.
    RegistrarAbridor(QStringLiteral("AbrirRemessaEstoqueAgenciaAgente"), [] { AbrirRemessaEstoqueAgenciaAgente(); });
    RegistrarAbridor(QStringLiteral("AbrirRemessaEstoqueAgenteAgente"), [] { AbrirRemessaEstoqueAgenteAgente(); });
    RegistrarAbridor(QStringLiteral("AbrirRemessaEstoqueAgenteAgencia"), [] { AbrirRemessaEstoqueAgenteAgencia(); });
    RegistrarAbridor(QStringLiteral("ExibirRemessaEstoqueAgenteRec"), [] { ExibirRemessaEstoqueAgenteRec(); });
    RegistrarAbridor(QStringLiteral("ExibirRemessaEstoqueAgenteAgenciaRec"),
                     [] { ExibirRemessaEstoqueAgenteAgenciaRec(); });
    RegistrarAbridor(QStringLiteral("AbrirRemessaEstoqueCob"), [] { AbrirRemessaEstoqueCob(); });
    RegistrarAbridor(QStringLiteral("ExibirRemessaEstoqueCobRec"), [] { ExibirRemessaEstoqueCobRec(); });
    RegistrarAbridor(QStringLiteral("ExibirRemessaMalote"), [] { ExibirRemessaMalote(); });
    RegistrarAbridor(QStringLiteral("ExibirRemessaMaloteRec"), [] { ExibirRemessaMaloteRec(); });
    RegistrarAbridor(QStringLiteral("ExibirConsRemessaEstoqueAgente"), [] { ExibirConsRemessaEstoqueAgente(); });
    RegistrarAbridor(QStringLiteral("ExibirConsRemessaEstoqueCob"), [] { ExibirConsRemessaEstoqueCob(); });
    // The write-off screens share one base class and differ by reason. Their openers return the
    // screen, and the lambda drops that pointer.
    RegistrarAbridor(QStringLiteral("ExibirBaixaConsumo"), [] { ExibirBaixaConsumo(); });
    RegistrarAbridor(QStringLiteral("ExibirBaixaDestruicao"), [] { ExibirBaixaDestruicao(); });
    RegistrarAbridor(QStringLiteral("ExibirBaixaExtravio"), [] { ExibirBaixaExtravio(); });
    RegistrarAbridor(QStringLiteral("ExibirBaixaCancelamento"), [] { ExibirBaixaCancelamento(); });
    // Opens the movement query with nothing preset; the service registered below opens the same
    // screen for a given product and number.
    RegistrarAbridor(QStringLiteral("ExibirConsProdutoIndividualMov"), [] { ExibirConsProdutoIndividualMov(); });
    RegistrarAbridor(QStringLiteral("AbrirConsEstoqueIntervalo"), [] { AbrirConsEstoqueIntervalo(); });
    // The menu's stored command names the mode.
    RegistrarAbridor(QStringLiteral("AbrirConsEstoqueIntervaloTipo(ctAgencia)"),
                     [] { AbrirConsEstoqueIntervaloTipo(ctAgencia); });
    RegistrarAbridor(QStringLiteral("ExibirConsProdutoSeqNaoUsada"), [] { ExibirConsProdutoSeqNaoUsada(); });
    RegistrarAbridor(QStringLiteral("ExibirConsEstoqueAIDF"), [] { ExibirConsEstoqueAIDF(); });
    RegistrarAbridor(QStringLiteral("ExibirConsInventarioEstoque"), [] { ExibirConsInventarioEstoque(); });
    RegistrarAbridor(QStringLiteral("ExibirRelTaloesVendidos"), [] { ExibirRelTaloesVendidos(); });
    // The registry takes over the adapter through the unique_ptr; no pointer to it is kept here.
    TServico<IMovimentacaoIndividual>::Registrar(std::make_unique<TMovimentacaoIndividual>());
    TServico<ISelecionarImpresso>::Registrar(std::make_unique<TSelecionarImpresso>());
}
