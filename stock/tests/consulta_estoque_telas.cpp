// The stock query screens offscreen: the runs' refusals by mode and a group's total, the
// stretches' refusals, the inventory's stock point and period checks with its rows' colours, and
// the ticket books report's checks.

#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyStdCtrls.h"
#include "uConsEstoqueIntervalo.h"
#include "uConsInventarioEstoque.h"
#include "uConsProdutoSeqNaoUsada.h"
#include "uRelTaloesVendidos.h"

#include "estoque_apoio.h"

#include <QLabel>
#include <QMap>

namespace estoqueTeste {
namespace {

// These tests drive the real forms as a user would: they fill the edits, turn the wizard page and
// read the client datasets, labels and colours that result. The page change is where the checks
// run, and Erro returns the refusal's message, or nullopt when the change goes through. Each test
// climbs through the refusals one at a time, correcting a field after each, so the order of its
// steps matters. The ticket books form is checked through ValidarParametros instead.
class TelaConsultaEstoque : public EstoqueTeste {
protected:
    // Both runs go to the first section only. Section 0002 therefore exists without any BPR, which
    // the stretches' refusal relies on, and the two runs add up to the total of 100.
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        Numeros(kBPR, 1, 50, kMatriz);
        Numeros(kBPR, 101, 150, kMatriz);
    }
};

TEST_F(TelaConsultaEstoque, IntervalosPorModo)
{
    // Tipo is set before Preparar and the form is shown last. The title and the refusal are then
    // those of the query by agency.
    auto* agencia = CreateForm<TFConsEstoqueIntervalo>(nullptr);
    agencia->Tipo = ctAgencia;
    agencia->Preparar();
    agencia->show();
    EXPECT_EQ(agencia->windowTitle(), QStringLiteral("Consulta de estoque por agência"));
    EXPECT_EQ(Erro([&] { agencia->Assistente->setActivePage(agencia->pagEstoque); }),
              QStringLiteral("Parâmetros insuficientes para esta operação."));

    // Tipo is left alone here, which gives the query by product. This mode opens with section 0001
    // filled in, so the edit has to be cleared before the missing parameter can be refused.
    auto* produto = CreateForm<TFConsEstoqueIntervalo>(nullptr);
    produto->Preparar();
    produto->show();
    EXPECT_EQ(produto->edtSeccionamento_Codigo->Text(), QStringLiteral("0001"));
    produto->edtSeccionamento_Codigo->setText(QString());
    EXPECT_EQ(Erro([&] { produto->Assistente->setActivePage(produto->pagEstoque); }),
              QStringLiteral("Parâmetros insuficientes para esta operação."));
    produto->edtSeccionamento_Codigo->setText(QStringLiteral("9999"));
    // Marks the code as not yet checked, so the page change has to look it up. The same is done
    // below when the good code is put back.
    produto->edtSeccionamento_Codigo->setValidated(false);
    EXPECT_EQ(Erro([&] { produto->Assistente->setActivePage(produto->pagEstoque); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 9999"));
    produto->edtSeccionamento_Codigo->setText(QStringLiteral("0001"));
    produto->edtSeccionamento_Codigo->setValidated(false);
    // The datasets read next are filled by this page change, so a refusal here ends the test.
    ASSERT_EQ(Erro([&] { produto->Assistente->setActivePage(produto->pagEstoque); }), std::nullopt);
    EXPECT_EQ(Linhas(*produto->cdsProduto, {"Produto_Codigo"}), QStringLiteral("BPR"));
    EXPECT_EQ(Linhas(*produto->cdsIntervalo, {"NumeroInicial", "NumeroFinal", "Quantidade", "Validade"}),
              QStringLiteral("1/50/50/  /  /    |101/150/50/  /  /    "));
    // The label ends with a space, which the comparison includes. 50 + 50 gives the 100.
    EXPECT_EQ(produto->lblTotal->text(), QStringLiteral("Total: 100 "));
}

TEST_F(TelaConsultaEstoque, TrechosRecusas)
{
    TFConsProdutoSeqNaoUsada* f = ExibirConsProdutoSeqNaoUsada();
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagDados); }),
              QStringLiteral("O campo 'Seccionamento' não pode ficar em branco."));
    // The section is registered but holds none of the seeded numbers, so the refusal is about the
    // product and not about the section.
    f->edtSeccionamento_Codigo->setText(QStringLiteral("0002"));
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagDados); }),
              QStringLiteral("Produto indisponível nesse seccionamento."));
    f->edtSeccionamento_Codigo->setText(QStringLiteral("0001"));
    f->edtSeccionamento_Codigo->setValidated(false);
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagDados); }), std::nullopt);
    // Only the run 1-50 is listed although 101-150 is in stock too. With no used number in it, the
    // run is a single unused stretch.
    EXPECT_EQ(Linhas(*f->cdsPendente, {"Intervalo", "Tipo", "Quantidade"}), QStringLiteral("1-50/Não usado/50"));
    EXPECT_EQ(Erro([&] { f->Imprimir(estoque::TImpressaoTrechos::ForaDeSequencia); }),
              QStringLiteral("Nenhum registro disponível para esta operação."))
        << "no run has a used number";
}

TEST_F(TelaConsultaEstoque, Inventario)
{
    // The ledger rows belong to section 1 alone, so asking for 0002 below meets the refusal for a
    // section without an inventory.
    Exec(QStringLiteral("INSERT INTO SeccionamentoInventario (Seccionamento_Id, DataRegistro, HoraRegistro, Tipo,"
                        " MovQtd, MovValor, EstoqueQtd, EstoqueValor) VALUES"
                        " (1, '2030-01-01', '08:00:00', 'Entrada', 100, 255, 100, 255),"
                        " (1, '2030-02-01', '09:00:00', 'Saída', 10, 25.5, 90, 229.5),"
                        " (1, '2030-02-02', '10:00:00', 'Entrada', 5, 12.75, 95, 242.25)"));
    TFConsInventarioEstoque* f = ExibirConsInventarioEstoque();
    f->edtSeccionamento_Codigo->setText(QStringLiteral("0002"));
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagResultado); }),
              QStringLiteral("Inventário de impressos numerados não disponível para este seccionamento."));
    f->edtSeccionamento_Codigo->setText(QStringLiteral("0001"));
    // The dates are set in reverse, 28 February to 1 February, for the period check; the right
    // order follows.
    f->edtDataRegistro_Inicial->setAsDateTime(TDateTime::fromDate(2030, 2, 28));
    f->edtDataRegistro_Final->setAsDateTime(TDateTime::fromDate(2030, 2, 1));
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagResultado); }), QStringLiteral("Período inválido."));
    f->edtDataRegistro_Inicial->setAsDateTime(TDateTime::fromDate(2030, 2, 1));
    f->edtDataRegistro_Final->setAsDateTime(TDateTime::fromDate(2030, 2, 28));
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagResultado); }), std::nullopt);
    // The opening balance row has neither quantity nor value, hence its two empty columns.
    EXPECT_EQ(Linhas(*f->cdsDados, {"Tipo", "Quantidade", "Valor"}),
              QStringLiteral("Saldo anterior//|Saída/10/25,50 D|Entrada/5/12,75 C"));
    // Each row's font as the grid draws it.
    QMap<QString, QColor> cores;
    // The form's own handler is kept and called first by the wrapper, so the colour recorded is
    // the one the form chose. Without that call the map would hold only the grid's default.
    auto anterior = f->grdDados->OnGetColor;
    f->grdDados->OnGetColor = [&](TKyDBGrid& g, const Field& campo, QColor& fundo, QColor& fonte) {
        anterior(g, campo, fundo, fonte);
        // Only data rows and the Valor column are recorded. The row's type is read at the drawn
        // row, which need not be the dataset's current one, and serves as the key.
        if (g.DrawnRow() >= 0 && campo.FieldName() == QLatin1String("Valor"))
            cores[f->cdsDados->ViewValue(g.DrawnRow(), f->cdsDados->FieldByName(QStringLiteral("Tipo"))).toString()] =
                fonte;
    };
    // The handler runs only while the grid paints. The size gives the columns and rows room, and
    // grab() renders the widget at once without a visible window.
    f->grdDados->resize(900, 400);
    f->grdDados->grab();
    // A row that was never painted has no key, and value() then returns an invalid colour, which
    // equals none of the three expected.
    EXPECT_EQ(cores.value(QStringLiteral("Saldo anterior")), QColor(Qt::black));
    EXPECT_EQ(cores.value(QStringLiteral("Saída")), QColor(Qt::red));
    EXPECT_EQ(cores.value(QStringLiteral("Entrada")), QColor(Qt::blue));
}

TEST_F(TelaConsultaEstoque, TaloesVendidos)
{
    // Each call stops at the first fault, so the fields are mended in the order of the checks:
    // company, series, period, agency.
    TFRelTaloesVendidos* f = ExibirRelTaloesVendidos();
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), QStringLiteral("O campo 'Empresa' não pode ficar em branco."));
    f->edtEmpresa_Codigo->setText(QStringLiteral("1"));
    f->edtModelo->setText(QStringLiteral("13"));
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), QStringLiteral("O campo 'Série' não pode ficar em branco."));
    f->edtSerie->setText(QStringLiteral("1"));
    f->edtDataInicial->setAsDateTime(TDateTime::fromDate(2030, 2, 1));
    f->edtDataFinal->setAsDateTime(TDateTime::fromDate(2030, 1, 1));
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), QStringLiteral("Período inválido."));
    f->edtDataFinal->setAsDateTime(TDateTime::fromDate(2030, 2, 28));
    f->edtAgenciaEmitente_Codigo->setText(QStringLiteral("9999"));
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponivel: 9999"));
    // The agency is optional: blank passes, while an unknown code was refused just above.
    f->edtAgenciaEmitente_Codigo->setText(QString());
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), std::nullopt);
    EXPECT_EQ(f->Filtro().Empresa, QStringLiteral("00001")) << "zero-filled to 5";
}

} // namespace
} // namespace estoqueTeste
