// The pending technical classifications: which reason rows are listed (pre-evaluated, without a
// classification, on an assignment not cancelled), the programmed change listed and not counted,
// the filters with the vehicle that left matched by its code, and the screen's period checks, red
// row and the list read again after classifying.

#include "baldeacao_apoio.h"

#include "KyDBGrid.h"
#include "KyTextoRegistros.h"
#include "KyZDataSet.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "PendenciaClassificacao.h"
#include "uAbridores.h"
#include "uBaldeacaoItemClassificacaoDlg.h"
#include "uConsBaldeacao_ClassificacaoTecnica.h"
#include "uDemonstrativosOperacionais.h"

#include <QImage>
#include <QLabel>

namespace baldeacao {
namespace {

// Seeds reason rows that differ in what decides whether a technical classification is still
// pending, then checks the loader and the screen built on it. SetUp leaves three pending rows in
// March, of which two are counted, and the tests narrow or classify them. The loader fills dados
// and returns the count, which can be lower than the number of rows because the programmed change
// is listed but not counted. TelaPendencias adds the open form to the same rows, so its figures
// follow from the same SetUp.
class Pendencias : public Baldeacoes {
protected:
    // Of the rows below, those of 5, 7 and 10 March are pending. The 6th is classified, the 8th
    // cancelled, the 9th not pre-evaluated, and 1 April falls outside the period.
    void SetUp() override
    {
        Baldeacoes::SetUp();
        // Its id is kept so that the tests can tell that the first row listed is this transfer.
        pendente = Baldeacao({.Data = Dia(5, 3)});
        Baldeacao({.Data = Dia(6, 3), .SubTipos = {1}});
        // Reason 1 is the programmed change, listed but not counted. Veiculo is the vehicle that
        // came, 2001, while the list shows 1001, the one that left.
        Baldeacao({.Data = Dia(7, 3), .Horario = 2, .Seccionamento = 3, .Veiculo = 2, .Motivos = {1}, .EmTrecho = 1});
        Baldeacao({.Data = Dia(8, 3), .Cancelada = true});
        Baldeacao({.Data = Dia(9, 3), .PreAvaliacao = 0});
        // Two reasons, the first classified: the second waits.
        Baldeacao({.Data = Dia(10, 3), .Seccionamento = 2, .Motivos = {3, 7}, .SubTipos = {2}});
        Baldeacao({.Data = Dia(1, 4)});
    }
    TParametrosPendenciaClassificacao Parametros() const
    {
        TParametrosPendenciaClassificacao p;
        p.DataInicial = Dia(1, 3);
        p.DataFinal = Dia(31, 3);
        return p;
    }
    // Each row as "transfer date|reason|vehicle that left|stop".
    QStringList Linhas()
    {
        QStringList r;
        for (dados.First(); !dados.Eof(); dados.Next())
            r << QStringList{dados.FieldByName("Baldeacao_Data").DisplayText(),
                             dados.FieldByName("Baldeacao_MotivoDescricao").AsString(),
                             dados.FieldByName("Baldeacao_VeiculoCodigo").AsString(),
                             dados.FieldByName("Baldeacao_Seccionamento").AsString()}
                     .join(u'|');
        return r;
    }
    int pendente = 0;
    TKyClientDataSet dados;
};

// Loads the same dataset once per case and compares both the returned count and the rows, since
// either could be wrong alone: for "on the road" one row is listed and the count is 0.
TEST_F(Pendencias, ListedRowsFiltersAndTheProgrammedChange)
{
    const QString a = QStringLiteral("05/03/2025|PANE MECÂNICA|1001 - AAA-0001|0001 - CURITIBA");
    const QString b = QStringLiteral("07/03/2025|TROCA DE VEÍCULO PROGRAMADA|1001 - AAA-0001|0003 - JOINVILLE");
    // Of this transfer's two reasons only the second appears, so pending is decided by reason and
    // not by transfer.
    const QString c = QStringLiteral("10/03/2025|PANE ELÉTRICA|1001 - AAA-0001|0002 - PONTA GROSSA");
    struct Caso {
        const char* nome;
        std::function<void(TParametrosPendenciaClassificacao&)> ajuste;
        QStringList linhas;
        int contados;
    };
    // Each case changes one filter on a fresh March period. The vehicle code must match whole, so
    // "100" finds nothing although every listed vehicle is 1001, and quotes in a code are compared
    // as plain text. A filter that finds nothing gives an empty list and 0, not an error.
    const std::vector<Caso> casos = {
        {"the period", [](auto&) {}, {a, b, c}, 2},
        {"on the road", [](auto& p) { p.EmTrecho = 1; }, {b}, 0},
        {"at a stop", [](auto& p) { p.EmTrecho = 0; }, {a, c}, 2},
        {"line 00200", [](auto& p) { p.Linha_Codigo = QStringLiteral("00200"); }, {b}, 0},
        {"its time", [](auto& p) { p.HoraSaida = TDateTime::fromTime(9, 0, 0); }, {b}, 0},
        {"a reason", [](auto& p) { p.MotivoBaldeacao_Id = 7; }, {c}, 1},
        {"the vehicle that left by its code", [](auto& p) { p.Veiculo_Codigo = QStringLiteral("1001"); }, {a, b, c}, 2},
        {"a code it only begins with", [](auto& p) { p.Veiculo_Codigo = QStringLiteral("100"); }, {}, 0},
        {"the vehicle that came", [](auto& p) { p.Veiculo_Codigo = QStringLiteral("2001"); }, {}, 0},
        {"hostile code", [](auto& p) { p.Veiculo_Codigo = QStringLiteral("1' OR '1'='1"); }, {}, 0},
        {"trip sheets from 501", [](auto& p) { p.VizoViagem_Inicial = 501; }, {}, 0},
        {"trip sheets to 500", [](auto& p) { p.VizoViagem_Final = 500; }, {a, b, c}, 2},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TParametrosPendenciaClassificacao p = Parametros();
        k.ajuste(p);
        EXPECT_EQ(CarregarPendenciasClassificacao(dados, C(), p), k.contados);
        EXPECT_EQ(Linhas(), k.linhas);
    }
    // The text takes the singular for 1 only; zero uses the plural.
    EXPECT_EQ(TextoRegistrosEncontrados(1), QStringLiteral("1 registro encontrado"));
    EXPECT_EQ(TextoRegistrosEncontrados(0), QStringLiteral("0 registros encontrados"));
    // The reason is recognised whatever its letter case, accented letters included.
    EXPECT_TRUE(TrocaVeiculoProgramada(QStringLiteral("troca de veículo programada")));

    CarregarPendenciasClassificacao(dados, C(), Parametros());
    // Linhas and the loads before it may leave the cursor elsewhere, and the checks below are
    // about the row of 5 March.
    dados.First();
    EXPECT_EQ(dados.FieldByName("Viagem_Saida").DisplayText(), QStringLiteral("05/03/2025 08:00"));
    EXPECT_EQ(dados.FieldByName("Viagem_Tipo").DisplayText(), QStringLiteral("N"));
    EXPECT_EQ(dados.FieldByName("Baldeacao_Id").AsInteger(), pendente);
    // The loaded list is for viewing: it must come back read-only after each load.
    EXPECT_TRUE(dados.ReadOnly());
}

// Opens the screen through its registered name over the rows of Pendencias, so the test goes by
// the same way in as the program's menus would by name.
class TelaPendencias : public Pendencias {
protected:
    // The rows are written before the form opens. If the form is not found, the fatal check here
    // keeps the test body from running with a null f.
    void SetUp() override
    {
        Pendencias::SetUp();
        RegistrarDemonstrativosOperacionais();
        Abridor(QStringLiteral("ExibirConsBaldeacao_ClassificacaoTecnica"))();
        f = FindForm<TFConsBaldeacao_ClassificacaoTecnica>();
        ASSERT_NE(f, nullptr);
    }
    TFConsBaldeacao_ClassificacaoTecnica* f = nullptr;
};

// Takes the screen through its period checks in the order they are made, then a successful search,
// the colour of the programmed change and a classification.
TEST_F(TelaPendencias, ChecksRedRowAndTheListAfterClassifying)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Consulta pendências de classificação técnica para as baldeações"));
    const QString vazio = QStringLiteral("O campo '%1' não pode ficar em branco.");
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), vazio.arg(QStringLiteral("Data inicial")));
    // Set later than the final date given next, so that once both are filled the period is refused
    // as inverted, 31 March to 1 March.
    f->edtDataOperacao_Inicial->setAsDate(Dia(31, 3));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), vazio.arg(QStringLiteral("Data final")));
    f->edtDataOperacao_Final->setAsDate(Dia(1, 3));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Período inválido."));
    f->edtDataOperacao_Inicial->setAsDate(Dia(1, 2));
    f->edtDataOperacao_Final->setAsDate(Dia(28, 2));
    // The loader accepts an empty result, but the screen turns it into an error and stays on the
    // first page.
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    f->edtMotivoBaldeacao_Id->setText(QStringLiteral("9"));
    EXPECT_EQ(Erro([&] { f->edtMotivoBaldeacao_Id->Validate(); }),
              QStringLiteral("Motivo da baldeação não cadastrado ou indisponível: 9"));
    // Left in place, the unknown reason would go on filtering the searches that follow.
    f->edtMotivoBaldeacao_Id->setText(QString());

    f->edtDataOperacao_Inicial->setAsDate(Dia(1, 3));
    f->edtDataOperacao_Final->setAsDate(Dia(31, 3));
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->cdsDados->RecordCount(), 3);
    // Three rows are in the grid and two in the text, as the programmed change of 7 March is not
    // counted.
    EXPECT_EQ(f->pnlTotaRegistros->text(), QStringLiteral("2 registros encontrados"));
    // The programmed change in red: the commonest dark-reddish ink of its reason's cell.
    f->grdViagem->resize(1200, 300);
    // Counts the red pixels in the reason's cell of a row, numbered from 0. The cell is scrolled
    // into view first, because its rectangle is relative to the visible area and the picture is
    // taken from there.
    const auto vermelho = [&](int linha) {
        const QModelIndex i = f->grdViagem->model()->index(
            linha, f->grdViagem->FindColumn(QStringLiteral("Baldeacao_MotivoDescricao"))->Index());
        f->grdViagem->scrollTo(i);
        const QRect r = f->grdViagem->visualRect(i);
        const QImage image = f->grdViagem->viewport()->grab(r).toImage();
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                // Pure red (255, 0, 0) passes; black ink fails on red, and a white background
                // fails on green and blue.
                n += c.red() > 150 && c.green() < 100 && c.blue() < 100;
            }
        return n;
    };
    // Row 1 is the programmed change of 7 March; row 2, the electrical failure of 10 March, must
    // have no red at all.
    EXPECT_GT(vermelho(1), 0);
    EXPECT_EQ(vermelho(2), 0);

    // Classifying the first transfer's reason in the dialog takes it off the list.
    f->cdsDados->First();
    ASSERT_EQ(f->cdsDados->FieldByName("Baldeacao_Id").AsInteger(), pendente);
    // Set up before the click, since the click does not return until the dialog closes. The
    // handler adds classification 1 and accepts, without posting the row itself.
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<TFBaldeacaoItemClassificacaoDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->dsClassificacaoTecnica->Append();
        d->dsClassificacaoTecnica->FieldByName("ClassificacaoTecnica_Id").setText(QStringLiteral("1"));
        d->setModalResult(mrOk);
    });
    f->navClassificacaoTecnicaClassificacaoTecnicaClick();
    // The list is read again after the dialog: the rows of 7 and 10 March remain, and only the
    // latter is counted, hence the singular.
    EXPECT_EQ(f->cdsDados->RecordCount(), 2);
    EXPECT_EQ(f->pnlTotaRegistros->text(), QStringLiteral("1 registro encontrado"));
}

} // namespace
} // namespace baldeacao
