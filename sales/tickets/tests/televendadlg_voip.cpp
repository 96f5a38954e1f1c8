// The VOIP extensions registry offscreen: opened through the opener the ticket sales register, a
// row whose person is gone left out, a row added with the person search of its cell and stored
// readable for the telephony integration, and its password absent from the grid's cells, the
// copy, the export, the SQL trace and the audit rows.

#include "televendadlg_apoio.h"

#include "GridExport.h"
#include "KyDBGrid.h"
#include "KyGridExport.h"
#include "KyZDataSet.h"
#include "uAbridores.h"
#include "uBilhetes.h"
#include "uCadVoipRamal.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>

namespace televendaDlg {
namespace {

using kyforms::Contar;
using kyforms::Lista;

// Three distinct passwords, so a leak can be traced to its row: the first belongs to the listed
// row, the second to the row whose person is gone, the third is typed during the test.
const QString SSenhaGravada = QStringLiteral("segredo-um-123");
const QString SSenhaOrfa = QStringLiteral("segredo-orfao-456");
const QString SSenhaNova = QStringLiteral("nova-senha-789");

class VoipRamalTest : public DialogosTest {
protected:
    void SetUp() override
    {
        DialogosTest::SetUp();
        // Row 2 points at person 9059, which is not inserted here (only 9051 and 9052 are), so it
        // stands for the row that must stay out of the list.
        exec({
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (9051, 'Fisica', 'ATENDENTE VOIP UM'),"
                           " (9052, 'Fisica', 'ATENDENTE VOIP DOIS')"),
            QStringLiteral("INSERT INTO VoipRamal (Id, Pessoa_Id, Ramal, URL, Usuario, Senha) VALUES"
                           " (1, 9051, '201', 'https://voip.exemplo/api', 'atend1', '%1'),"
                           " (2, 9059, '202', 'https://voip.exemplo/api', 'orfao', '%2')")
                .arg(SSenhaGravada, SSenhaOrfa),
        });
    }
    void TearDown() override
    {
        // The opener registry outlives the test, and the test starts by asserting that this name
        // has no opener. Clearing it here also covers a body that an ASSERT ended early.
        RegistrarAbridor(QStringLiteral("ExibirCadVoipRamal"), {});
        DialogosTest::TearDown();
    }
};

TEST_F(VoipRamalTest, UmRamalIdaEVoltaSemASenhaNaTelaNaCopiaNaExportacaoNemNaAuditoria)
{
    kyforms::Mensagens mensagens;
    kyforms::AjustesBuscaTemporarios ajustes;
    // Without this check, an opener left by another test would let the lookup below succeed even
    // if RegistrarBilhetes registered nothing.
    ASSERT_FALSE(Abridor(QStringLiteral("ExibirCadVoipRamal")));
    RegistrarBilhetes();
    const TAbridor abrir = Abridor(QStringLiteral("ExibirCadVoipRamal"));
    ASSERT_TRUE(abrir);
    abrir();
    auto* form = FindForm<TFCadVoipRamal>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Ramais para VOIP"));
    TKyZDataSet& ds = *form->dsMestre;
    TKyDBGrid& grid = *form->Grid;
    ASSERT_EQ(ds.RecordCount(), 1) << "the row of a person that is gone is not listed";
    EXPECT_EQ(ds.FieldByName("Pessoa_Nome").AsString(), QStringLiteral("ATENDENTE VOIP UM"));
    // Both roles are read because a cell editor takes its text from EditRole: masking only what is
    // painted would show the password as soon as the cell was edited.
    const QModelIndex senha = grid.model()->index(0, grid.FindColumn(QStringLiteral("Senha"))->Index());
    EXPECT_EQ(senha.data(Qt::DisplayRole).toString(), QString::fromLatin1(KyMascaraSecreta));
    EXPECT_EQ(senha.data(Qt::EditRole).toString(), QString::fromLatin1(KyMascaraSecreta));

    // A new row: the person from the search of its cell (offered without the register button).
    QStringList sql;
    SqlConnection& conexao = kyforms::DmDeTeste().Connection;
    const auto rastro = conexao.OnTrace;
    // The hook collects each statement and still passes it on to the previous one. It holds a
    // reference to the local list, so the previous hook has to be put back before the list goes
    // out of scope; only EXPECTs stand in between, so no failed check returns early.
    conexao.OnTrace = [&sql, rastro](const QString& s) {
        sql << s;
        if (rastro)
            rastro(s);
    };
    ds.Append();
    grid.setSelectedIndex(grid.FindColumn(QStringLiteral("Pessoa_Id"))->Index());
    bool semCadastrar = false;
    // The choice is set up before the click because the search is modal and the click does not
    // return until it closes. The callback runs while the search is the active modal widget, and
    // the flag starts false so that a callback that never ran fails the test.
    kyforms::EscolherNaBusca(QStringLiteral("ATENDENTE VOIP DOIS"), "BtnOk", [&semCadastrar] {
        auto* cadastrar = QApplication::activeModalWidget()->findChild<QPushButton*>(QStringLiteral("btnCad"));
        semCadastrar = !cadastrar || !cadastrar->isVisible();
    });
    form->GridEditButtonClick();
    EXPECT_TRUE(semCadastrar);
    EXPECT_EQ(ds.FieldByName("Pessoa_Id").AsInteger(), 9052);
    EXPECT_EQ(ds.FieldByName("Pessoa_Nome").AsString(), QStringLiteral("ATENDENTE VOIP DOIS"));
    ds.FieldByName("Ramal").setText(QStringLiteral("305"));
    ds.FieldByName("URL").setText(QStringLiteral("https://voip.exemplo/api/v2"));
    ds.FieldByName("Usuario").setText(QStringLiteral("atend2"));
    ds.FieldByName("Senha").setText(SSenhaNova);
    ds.Post();
    conexao.OnTrace = rastro;
    const int id = ds.FieldByName("Id").AsInteger();
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('|', Pessoa_Id, Ramal, URL, Usuario, Senha) FROM VoipRamal"
                                   " WHERE Id = :Id"),
                    {{"Id", id}}),
              QStringLiteral("9052|305|https://voip.exemplo/api/v2|atend2|%1").arg(SSenhaNova))
        << "stored readable for the telephony integration";
    // An empty trace would let the next check pass without proving anything.
    EXPECT_FALSE(sql.isEmpty());
    EXPECT_FALSE(sql.join(QLatin1Char('\n')).contains(SSenhaNova));
    // One audit row per attribute, in the order written; the password's row is kept, so the change
    // is recorded, but with the secret marker as its value.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('|', Atributo, Valor) FROM Historico.Historico"
                                   " WHERE Entidade = 'VoipRamal' AND Chave = :Id ORDER BY Id"),
                    {{"Id", id}}),
              QStringLiteral("Pessoa_Id|9052|Ramal|305|URL|https://voip.exemplo/api/v2|Usuario|atend2|Senha|%1")
                  .arg(QString::fromLatin1(KyAuditoriaSecreta)));
    // Searches the whole history, whatever the entity or key, for the tail of the new password
    // "nova-senha-789".
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Valor LIKE '%senha-789%'")), 0);

    // "Copiar todos os registros" and the grid's export.
    form->CopiarTodosRegistros(form->dtsMestre, &grid);
    const QString copia = QGuiApplication::clipboard()->text();
    // The name and the mask must be present first: an empty clipboard would also contain no
    // password.
    EXPECT_TRUE(copia.contains(QStringLiteral("ATENDENTE VOIP DOIS")));
    EXPECT_TRUE(copia.contains(QString::fromLatin1(KyMascaraSecreta)));
    for (const QString& s : {SSenhaGravada, SSenhaNova})
        EXPECT_FALSE(copia.contains(s));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("ramais.html"));
    ASSERT_TRUE(ExportGrid(KyGridExportSource(grid), arquivo));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString exportado = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(exportado.contains(QStringLiteral("atend2")));
    for (const QString& s : {SSenhaGravada, SSenhaNova})
        EXPECT_FALSE(exportado.contains(s));
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList());
}

} // namespace
} // namespace televendaDlg
