// The ticket detail's screen offscreen: its opener as other subsystems reach it (the keys typed
// short, any key empty, an unknown company, no such ticket, each error reaching the caller with the
// screen left on its parameters page), an empty key refused on Next, the pages a look-up enables, and
// one access-log row each time the passenger page is entered.

#include "detalhe_apoio.h"

#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uConsDetalhePassagem.h"
#include "uDetalhePassagem.h"
#include "uGestaoPassagens.h"

namespace detalheTeste {
namespace {

using kyforms::Contar;
using kyforms::Erro;

class TelaDetalheTeste : public DetalheTeste {
protected:
    static void SetUpTestSuite() { RegistrarGestaoPassagens(); }
    void SetUp() override
    {
        DetalheTeste::SetUp();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    }
    void TearDown() override { kyforms::LiberarForms(); }
};

TEST_F(TelaDetalheTeste, AbridorComAsChavesDigitadasPeloServico)
{
    const struct {
        const char *empresa, *modelo, *serie, *bilhete;
        const char* pagina;
        const char* erro;
        const char* chaves; // the edits after the opener
    } casos[] = {
        {"9911", "bpr", "1", "123", "pagPassagem", nullptr, "09911|BPR|1|123"},
        {"09911", "BPR", "1", "", "pagMestre", nullptr, "09911|BPR|1|"},
        {"", "BPR", "1", "123", "pagMestre", nullptr, "|BPR|1|123"},
        {"9999", "BPR", "1", "123", "pagMestre", "Empresa não cadastrada ou indisponível: 09999", "09999|BPR|1|123"},
        {"09911", "BPR", "1", "124", "pagMestre", "O bilhete de passagem informado não existe no arquivo!",
         "09911|BPR|1|124"},
    };
    for (const auto& c : casos) {
        const std::optional<QString> erro = Erro([&] {
            TServico<IDetalhePassagem>::Obter().AbrirDetalhePassagem({.Codigo = QString::fromUtf8(c.empresa),
                                                                      .Modelo = QString::fromUtf8(c.modelo),
                                                                      .Serie = QString::fromUtf8(c.serie),
                                                                      .Bilhete = QString::fromUtf8(c.bilhete)});
        });
        EXPECT_EQ(erro, c.erro ? std::optional<QString>(QString::fromUtf8(c.erro)) : std::nullopt) << c.bilhete;
        auto* f = FindForm<TFConsDetalhePassagem>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Assistente->activePage()->objectName(), QLatin1String(c.pagina)) << c.bilhete;
        EXPECT_EQ(QStringList({f->edtEmpresa_Codigo->Text(), f->edtModelo_Codigo->Text(), f->edtSerie_Codigo->Text(),
                               f->edtBilhete->Text()})
                      .join(QLatin1Char('|')),
                  QString::fromUtf8(c.chaves))
            << c.bilhete;
    }
    // One screen served every call.
    EXPECT_EQ(FindForm<TFConsDetalhePassagem>()->Consulta().Passagem_Id(), 9901);
}

TEST_F(TelaDetalheTeste, ChaveVaziaRecusadaAoAvancarEPaginasDaConsulta)
{
    auto* f = ExibirConsDetalhePassagem();
    f->edtEmpresa_Codigo->setText(QStringLiteral("9911"));
    f->edtSerie_Codigo->setText(QStringLiteral("1"));
    f->edtBilhete->setText(QStringLiteral("123"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("O campo 'Modelo' não pode ficar em branco."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    EXPECT_EQ(f->edtEmpresa_Nome->Text(), QStringLiteral("EMPRESA TESTE LTDA"));

    f->edtModelo_Codigo->setText(QStringLiteral("BPR"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagPassagem);
    // Without BP-e, NFS-e or insurance their pages stay out of the way; the sale's settlement shows.
    EXPECT_FALSE(f->pagBPe->isPageEnabled());
    EXPECT_FALSE(f->pagNFSe->isPageEnabled());
    EXPECT_FALSE(f->pagSeguroViagem->isPageEnabled());
    EXPECT_TRUE(f->BotoesDetalhe().VendaVisivel);
    f->Assistente->setActivePage(f->pagFormasDePagamento);
    EXPECT_EQ(f->pagFormasDePagamento->subtitle(), QStringLiteral("Formas de pagamento aplicado à venda N° 9951"));
}

TEST_F(TelaDetalheTeste, CadaEntradaNaPaginaDoPassageiroRegistraUmAcesso)
{
    const QString contar = QStringLiteral(
        "SELECT COUNT(*) FROM LogSistemaLGPD WHERE Sistema = 'Tramela ZoriDiruvi'"
        " AND Operacao = 'LGPD - Visualizou o relatório' AND Texto = 'Consultar detalhes da passagem / Passageiro'");
    auto* f = AbrirDetalhePassagem(QStringLiteral("09911"), QStringLiteral("BPR"), QStringLiteral("1"),
                                   QStringLiteral("123"));
    EXPECT_EQ(Contar(contar), 0);
    f->Assistente->setActivePage(f->pagPassageiro);
    f->Assistente->setActivePage(f->pagDesconto);
    f->Assistente->setActivePage(f->pagPassageiro);
    EXPECT_EQ(Contar(contar), 2);
    EXPECT_TRUE(bool(Abridor(QStringLiteral("ExibirConsDetalhePassagem"))));
}

} // namespace
} // namespace detalheTeste
