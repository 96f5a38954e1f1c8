/*
 * Checks what search entries list and what they hand back to the caller, against rows inserted
 * afresh for each test. Row counts come from linhas, which runs the entry's statement without
 * showing a window. The tests of GetBusca() methods open the real window: quandoAberto is armed
 * first, because the method blocks until the window closes, and the armed action then searches,
 * reads the grid and presses a button. Values seen inside the action are kept in locals of the
 * test and checked once the method has returned.
 */
#include "search_support.h"

#include "DBGrid.h"
#include "DataSet.h"
#include "Field.h"
#include "KyDBGrid.h"
#include "KyGuiTest.h"
#include "KyZFindDlg.h"
#include "KyZQuery.h"
#include "Params.h"
#include "uBusca.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

TKyDBGrid* gradeDe(QDialog* dialog)
{
    // The result is null when the dialog has no such grid, and callers use it unchecked, so pass
    // only a search window.
    return dialog->findChild<TKyDBGrid*>(QStringLiteral("grdResult"));
}

// Sections 1 (the session's), 12 (linked to user 7) and 13 (neither); a passenger; courtesy
// authorisations expiring today (normal) and tomorrow (sleeper); refunds, boarding tickets,
// refund types, gateways and vouchers of every kind.
class BuscaVendasTest : public BuscaFixture {
protected:
    void SetUp() override
    {
        // The base step comes first: it prepares the data module's fixture and the catalogue that
        // the inserts and searches below work with.
        BuscaFixture::SetUp();
        // The row ids, sections and kinds are chosen together with the counts the tests expect, so
        // a row added here can change those counts. The validity dates are relative to
        // CURRENT_DATE, which keeps one authorisation expiring today and one tomorrow on whatever
        // day the tests run.
        exec({
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (1, '0001', 'Matriz'),"
                           " (12, '0012', 'Agência Porto Velho'), (13, '0013', 'Agência Ariquemes')"),
            QStringLiteral("INSERT INTO UsuarioSeccionamento (Usuario_Id, Seccionamento_Id) VALUES (7, 12)"),
            QStringLiteral("INSERT INTO Pessoa (Id, Nome) VALUES (50, 'João Lima')"),
            QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (50, '123.456.789-09')"),
            QStringLiteral("INSERT INTO CortesiaTipo (Id, Descricao) VALUES (1, 'Cortesia funcionário')"),
            QStringLiteral(
                "INSERT INTO CortesiaAutorizacao (Id, CortesiaTipo_Id, Categoria, DataValidade,"
                " Passageiro_Id, Origem_Id, Destino_Id) VALUES"
                " (1, 1, 0, CURRENT_DATE, 50, 12, 13), (2, 1, 1, CURRENT_DATE + INTERVAL 1 DAY, 50, 13, 12)"),
            QStringLiteral("INSERT INTO RoDaz.DevolvePassagem (id, NomePassageiro, Agencia_Id) VALUES"
                           " (1, 'Ana', 1), (2, 'Bia', 12), (3, 'Caio', 13)"),
            QStringLiteral("INSERT INTO TicketEmbarque (Id, Seccionamento_Id, Seccionamento_Id_Embarque) VALUES"
                           " (1, 1, 13), (2, 12, 13), (3, 13, 1)"),
            QStringLiteral("INSERT INTO DevolucaoPassagemTipo (Id, Descricao, Tipo, Agencia) VALUES"
                           " (1, 'Desistência', 'Restituição', 1), (2, 'Troca de data', 'Remarcação', 1),"
                           " (3, 'Cancelamento da viagem', 'Restituição', 0)"),
            QStringLiteral("INSERT INTO KyPassagem.Gateway (Id, Description, Category, Type, Active) VALUES"
                           " (1, 'Cartões', 'road', 'pagarme', 1), (2, 'Próprio', 'road', 'qbx', 1),"
                           " (3, 'Antigo', 'road', 'cielo', 0), (4, 'Aéreo', 'air', 'cielo', 1)"),
        });
        // Each test starts without the right; a test that needs it switches it on itself.
        naoRestringir(false);
    }
    void TearDown() override { SetKyZFindSettingsFileName(QString()); }
};

} // namespace

// The refunds and boarding tickets of other sections are hidden from a user without the right
// "Não restringir setor de trabalho"; the right shows them all.
TEST_F(BuscaVendasTest, WorkSectionRestrictionHidesOtherSectionsRows)
{
    // In both tables one row of the three belongs to section 13. Ticket 3 has section 13 but
    // boards at section 1, and tickets 1 and 2 board at 13, so a count of 2 also shows that
    // Seccionamento_Id decides and not Seccionamento_Id_Embarque.
    for (const char* nome : {"DevolvePassagem", "TicketEmbarque"}) {
        naoRestringir(false);
        EXPECT_EQ(linhas(QString::fromLatin1(nome)), 2) << nome;
        naoRestringir(true);
        EXPECT_EQ(linhas(QString::fromLatin1(nome)), 3) << nome;
    }
}

// Of the four gateways only number 1 remains: 2 has the type qbx, 3 is inactive and 4 is in the
// air category.
TEST_F(BuscaVendasTest, FixedFiltersAndTheRecordsRefundType)
{
    // Only the active road gateways that are not the program's own.
    EXPECT_EQ(linhas(QStringLiteral("Gateway")), 1);

    // The agency vouchers and the tele-sales apart.
    exec({QStringLiteral("INSERT INTO Alp (Id, Numero, Tipo, Pessoa_Id_Cliente) VALUES (1, '10', 'Agência', 50),"
                         " (2, '11', 'Internet', 50), (3, '12', 'Televenda', 50), (4, '13', 'Requisitada', 50)")});
    // Agência, Internet and Requisitada count as agency vouchers, which gives 3 of the 4 rows; the
    // Televenda row is left to the other entry.
    EXPECT_EQ(linhas(QStringLiteral("AlpAgencia")), 3);
    EXPECT_EQ(linhas(QStringLiteral("AlpTeleVenda")), 1);

    // The agency's refund types: every kind with an empty Tipo, else that kind; a quote in the
    // kind finds nothing.
    EXPECT_EQ(linhas(QStringLiteral("DevolucaoPassagemTipo")), 2);
    // Two refund types are of this kind, but number 3 has Agencia 0, so only number 1 is listed.
    EXPECT_EQ(linhas(QStringLiteral("DevolucaoPassagemTipo"), {.Codigo = QStringLiteral("Restituição")}), 1);
    // Were this text pasted into the statement, its OR part would be true and rows would come
    // back. Zero rows show that it is compared as a plain value.
    EXPECT_EQ(linhas(QStringLiteral("DevolucaoPassagemTipo"), {.Codigo = QStringLiteral("x' OR '1'='1")}), 0);

    // The method reads the kind from the caller's record.
    TDevolucaoPassagemTipo tipo;
    // Tipo goes in as the filter and comes back as part of the chosen record.
    tipo.Tipo = QStringLiteral("Remarcação");
    // No row count can be -1, so the value also tells when the window's action never ran.
    int encontradas = -1;
    quandoAberto([&](QDialog* dialog) {
        // An empty text lists what the entry's own filter allows, here the single Remarcação row,
        // which BtnOk then takes.
        pesquisar(dialog, QString());
        encontradas = gradeDe(dialog)->model()->rowCount();
        dialog->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    ASSERT_TRUE(GetBusca().DevolucaoPassagemTipo(tipo));
    EXPECT_EQ(encontradas, 1);
    EXPECT_EQ(tipo.Id, 2);
    EXPECT_EQ(tipo.Descricao, QStringLiteral("Troca de data"));
    EXPECT_EQ(tipo.Tipo, QStringLiteral("Remarcação"));
}

// The validity cell of an authorisation that is not valid beyond now is drawn in red, the rest
// in black; choosing the sleeper authorisation fills its category as 1, the normal one as 0.
TEST_F(BuscaVendasTest, CourtesyAuthorisationColoursExpiredAndFillsTheCategory)
{
    // The font colour each cell ends up with, keyed by the authorisation's Id, so the checks don't
    // depend on the order of the rows.
    std::map<int, QColor> validade, tipo;
    bool desenhoAtribuido = false;
    // Arms the next search window to record the colours and choose the given authorisation. The id
    // is captured by value because the action runs after this lambda has returned; the maps and
    // the flag belong to the test and outlive it.
    auto escolher = [&](int id) {
        quandoAberto([&, id](QDialog* dialog) {
            pesquisar(dialog, QStringLiteral("Cortesia"));
            TKyDBGrid* grade = gradeDe(dialog);
            desenhoAtribuido = bool(grade->OnDrawColumnCell);
            // Without a handler there is nothing to draw. The window is left open here and
            // quandoAberto closes it.
            if (!desenhoAtribuido)
                return;
            DataSet* ds = grade->dataSet();
            // The handler is called directly, with a scratch image to paint on, so the colours can
            // be read without looking at pixels on the screen.
            QImage imagem(200, 20, QImage::Format_RGB32);
            QPainter pintor(&imagem);
            for (int r = 0; r < ds->ViewRowCount(); ++r) {
                const int linhaId = ds->ViewValue(r, ds->FieldByName(QStringLiteral("Id"))).toInt();
                for (auto& [campo, cores] :
                     {std::pair{QStringLiteral("DataValidade"), &validade}, std::pair{QStringLiteral("Tipo"), &tipo}}) {
                    TColumn* coluna = grade->FindColumn(campo);
                    // The font colour starts as green, which no check expects, so both red and
                    // black have to be set by the handler.
                    TGridCell celula{.painter = &pintor,
                                     .rect = QRect(0, 0, 200, 20),
                                     .row = r,
                                     .index = grade->model()->index(r, coluna->Index()),
                                     .font = grade->font(),
                                     .brushColor = Qt::white,
                                     .fontColor = Qt::green};
                    grade->OnDrawColumnCell(*grade, celula, *coluna, {});
                    (*cores)[linhaId] = celula.fontColor;
                }
            }
            pintor.end();
            // Makes the wanted authorisation the current row, since BtnOk takes the current one.
            ds->Locate(QStringLiteral("Id"), Variant(id));
            dialog->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        });
    };

    TCortesiaAutorizacao c;
    // Neither row stores 7, so the 1 found later must have been filled in by the search.
    c.Categoria = 7;
    escolher(2);
    ASSERT_TRUE(GetBusca().CortesiaAutorizacao(c, QString()));
    ASSERT_TRUE(desenhoAtribuido);
    // A date stands for its midnight: today's has already passed and turns red, tomorrow's is
    // still ahead and stays black. The Tipo cells stay black in both rows, so the red belongs to
    // the validity column alone.
    EXPECT_EQ(validade[1], QColor(Qt::red));
    EXPECT_EQ(validade[2], QColor(Qt::black));
    EXPECT_EQ(tipo[1], QColor(Qt::black));
    EXPECT_EQ(tipo[2], QColor(Qt::black));
    EXPECT_EQ(c.Id, 2);
    EXPECT_EQ(c.Categoria, 1);
    // Authorisation 2 goes from section 13 to section 12, so swapped origin and destination would
    // show here.
    EXPECT_EQ(c.Origem_Id, 13);
    EXPECT_EQ(c.Origem_Codigo, QStringLiteral("0013"));
    EXPECT_EQ(c.Destino_Nome, QStringLiteral("Agência Porto Velho"));
    EXPECT_EQ(c.Passageiro_Id, 50);
    EXPECT_EQ(c.Passageiro_CPF, QStringLiteral("123.456.789-09"));
    EXPECT_EQ(c.Passageiro_Nome, QStringLiteral("João Lima"));

    // The same record is used again: its Categoria must go from 1 to 0, so a zero has to be
    // written too and not taken as nothing to fill.
    escolher(1);
    ASSERT_TRUE(GetBusca().CortesiaAutorizacao(c, QString()));
    EXPECT_EQ(c.Id, 1);
    EXPECT_EQ(c.Categoria, 0);
}

// The rule type, stored as its number, is shown by its name.
TEST_F(BuscaVendasTest, RuleTypeShownByItsName)
{
    // Tipo 2 is the number whose name is expected below.
    exec({QStringLiteral("INSERT INTO RegrasPorData (Id, Tipo, TipoBloqueio, Descricao) VALUES (1, 2, 1, 'Regra')")});
    QString mostrado;
    quandoAberto([&](QDialog* dialog) {
        pesquisar(dialog, QStringLiteral("Regra"));
        TKyDBGrid* grade = gradeDe(dialog);
        // If the column is missing or the search doesn't list exactly one row, mostrado stays
        // empty and the comparison after the call fails instead of the test crashing.
        if (TColumn* coluna = grade->FindColumn(QStringLiteral("Tipo")); coluna && grade->model()->rowCount() == 1)
            mostrado = grade->model()->index(0, coluna->Index()).data(Qt::DisplayRole).toString();
        // Cancelling makes the method return false, which is checked below; the text has been read
        // by then.
        dialog->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
    });
    TRegrasPorDataVigencia r;
    EXPECT_FALSE(GetBusca().RegrasPorData(r));
    EXPECT_EQ(
        mostrado.compare(QStringLiteral("Programação de venda de passagem pela data da viagem"), Qt::CaseInsensitive),
        0)
        << mostrado.toStdString();
}
