// The situations of the benefit records: the kind a person holds, one row appended per kind
// (the current situation again too), a reference without a record refused, the 20 newest rows of
// the history, and the screen's informations, its kind change clearing the choice and "Novo"
// through the situation dialog.

#include "DataModule.h"
#include "Exception.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KywwDBNavigator.h"
#include "KyZQuery.h"
#include "SituacaoBeneficio.h"
#include "uPessoaBeneficioSituacaoDlg.h"
#include "uSituacaoPessoaBeneficio.h"

#include <gtest/gtest.h>

namespace beneficiosSituacao {
namespace {

using K = TKyJvWizardButtonKind;
using kyforms::Contar;
using kyforms::Erro;
using kyforms::Texto;

// 9811 elderly only, 9812 young only, 9813 both, 9814 neither; pass 981 of 9814.
class Situacao : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        // User 1 is the operator inserted below. The tests that call the functions directly pass
        // the id themselves, while the "Novo" test expects this operator's name on the row it
        // saves.
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        KyTestDb::instance().reset();
        // Record ids differ from person ids on purpose of the checks: person 9813 has elderly
        // record 73 and young record 83, so storing the person's id in place of the record's would
        // show. The pass starts with one situation from 2025 that has neither user nor note.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Usuarios (IdUser, Login, Nome, Tipo) VALUES (1, 'ZZSIT', 'ZZ OPERADOR', 'U')"),
            QStringLiteral(
                "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES"
                " (9811, 'Fisica', 'ZZBEN IDOSO', 'ZZBEN IDOSO'), (9812, 'Fisica', 'ZZBEN JOVEM', 'ZZBEN JOVEM'),"
                " (9813, 'Fisica', 'ZZBEN AMBOS', 'ZZBEN AMBOS'), (9814, 'Fisica', 'ZZBEN NENHUM', 'ZZBEN NENHUM')"),
            QStringLiteral("INSERT INTO PessoaIdoso (Id, Pessoa_Id) VALUES (71, 9811), (73, 9813)"),
            QStringLiteral("INSERT INTO PessoaJovem (Id, Pessoa_Id, NISNumero, DataEmissao, DataVencto) VALUES"
                           " (82, 9812, '1', '2025-01-01', '2027-01-01'), (83, 9813, '2', '2025-01-01', '2027-01-01')"),
            QStringLiteral("INSERT INTO PessoaPasse (Id, Numero, Pessoa_Id_Beneficiario) VALUES"
                           " (981, 'P-981', 9814)"),
            QStringLiteral("INSERT INTO PessoaPasseSituacao (PessoaPasse_Id, Situacao, DataOperacao, HoraOperacao)"
                           " VALUES (981, 'Normal', '2025-01-01', '08:00:00')"),
        });
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // Writes the history as "situation/note/user" joined by "|". The rows are not sorted here, so
    // the text also pins the order the query returns. The reference is a person's id for the
    // elderly and young kinds, but the pass's own id for a pass.
    static QString Linhas(TTipoBeneficio tipo, int ref)
    {
        auto q = HistoricoSituacaoBeneficio(kyforms::DmDeTeste().Connection, tipo, ref);
        QStringList l;
        for (q->First(); !q->Eof(); q->Next())
            l << q->FieldByName(QStringLiteral("Situacao")).AsString() + QLatin1Char('/')
                     + q->FieldByName(QStringLiteral("Obs")).AsString() + QLatin1Char('/')
                     + q->FieldByName(QStringLiteral("Usuario")).AsString();
        return l.join(QLatin1Char('|'));
    }
};

TEST_F(Situacao, TipoDoCadastroDaPessoa)
{
    // A person with both records counts as elderly, and one who has only a pass gets an empty
    // kind.
    const std::pair<int, const char*> casos[] = {{9811, "Idoso"}, {9812, "Jovem"}, {9813, "Idoso"}, {9814, ""}};
    for (const auto& [pessoa, tipo] : casos)
        EXPECT_EQ(TipoCadastroBeneficio(kyforms::DmDeTeste().Connection, pessoa), QString::fromLatin1(tipo)) << pessoa;
    EXPECT_TRUE(SituacoesBeneficio(TTipoBeneficio::Passe).contains(QStringLiteral("Cancelado")));
    EXPECT_FALSE(SituacoesBeneficio(TTipoBeneficio::Idoso).contains(QStringLiteral("Cancelado")));
}

// One row per kind on the record of the reference, with the user and the moment; the pass's
// current situation appended again; a reference without the record writes nothing.
TEST_F(Situacao, UmaLinhaPorTipo)
{
    // The first two calls name the same person, 9813, and must reach two different tables; the
    // third takes pass id 981, not the id of its holder.
    SqlConnection& c = kyforms::DmDeTeste().Connection;
    IncluirSituacaoBeneficio(c, TTipoBeneficio::Idoso, 9813, QStringLiteral("Bloqueado"), QStringLiteral("FRAUDE"), 1);
    IncluirSituacaoBeneficio(c, TTipoBeneficio::Jovem, 9813, QStringLiteral("Normal"), QStringLiteral("OK"), 1);
    IncluirSituacaoBeneficio(c, TTipoBeneficio::Passe, 981, QStringLiteral("Normal"), QStringLiteral("DE NOVO"), 1);
    // CONCAT_WS skips NULL arguments, so a missing user or note would shorten the text and fail
    // the comparison. The last part is 1 when the moment was filled in.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', PessoaIdoso_Id, Usuario_Id, Situacao, Obs,"
                                   " DataHoraRegistro IS NOT NULL) FROM PessoaIdosoSituacao")),
              QStringLiteral("73|1|Bloqueado|FRAUDE|1"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', PessoaJovem_Id, Situacao) FROM PessoaJovemSituacao")),
              QStringLiteral("83|Normal"));
    // The new row comes before the one of 2025. That older row has no user and must be listed all
    // the same, with its last two parts empty.
    EXPECT_EQ(Linhas(TTipoBeneficio::Passe, 981), QStringLiteral("Normal/DE NOVO/ZZ OPERADOR|Normal//"));
    // The fixture's row is dated 2025, so only the appended one can match the current date.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaPasseSituacao WHERE DataOperacao = CURDATE()")), 1);

    // Person 9812 has only a young record, 9811 only an elderly one, and pass 982 does not exist.
    // The counts afterwards stay at the single row that each table got from the calls above.
    for (const auto& [tipo, ref] : {std::pair{TTipoBeneficio::Idoso, 9812}, std::pair{TTipoBeneficio::Jovem, 9811},
                                    std::pair{TTipoBeneficio::Passe, 982}})
        EXPECT_EQ(Erro([&] { IncluirSituacaoBeneficio(c, tipo, ref, QStringLiteral("Normal"), QString(), 1); }),
                  QStringLiteral("Nenhum registro encontrado."))
            << ref;
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaIdosoSituacao")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaJovemSituacao")), 1);
}

TEST_F(Situacao, HistoricoDasVinteMaisNovas)
{
    // The note carries the insertion number, so the rows kept can be told apart: of 22 the newest
    // 20 remain, from 22 down to 3, and the first record read must be 22.
    for (int i = 1; i <= 22; ++i)
        IncluirSituacaoBeneficio(kyforms::DmDeTeste().Connection, TTipoBeneficio::Idoso, 9811, QStringLiteral("Normal"),
                                 QString::number(i), 1);
    auto q = HistoricoSituacaoBeneficio(kyforms::DmDeTeste().Connection, TTipoBeneficio::Idoso, 9811);
    EXPECT_EQ(q->RecordCount(), 20);
    EXPECT_EQ(q->FieldByName(QStringLiteral("Obs")).AsString(), QStringLiteral("22"));
    // Person 9813 has an elderly record but no situations, so any text here would come from the
    // rows of 9811.
    EXPECT_EQ(Linhas(TTipoBeneficio::Idoso, 9813), QString()) << "another person's record";
}

// The screen: each information, the kind change dropping the choice, and "Novo" through the
// dialog (the reason required, the pass offered "Cancelado") appending one row.
TEST_F(Situacao, Tela)
{
    // A named object, so that it lives until the test ends; an unnamed temporary would be
    // destroyed at the end of this line.
    const kyforms::AjustesBuscaTemporarios ajustes;
    TFSituacaoPessoaBeneficio* tela = ExibirSituacaoPessoaBeneficio();
    ASSERT_NE(tela, nullptr);
    // Collects messages from here on, in order. The checks after the loop rely on the two steps
    // below filling positions 0 and 1.
    kyforms::Mensagens msgs;

    // With no kind selected the search button only gives a message, and Next with nobody chosen
    // gives another and stays on the parameters page.
    tela->edtReferencia_IdButtonClick();
    tela->Assistente->clickButton(K::Next);
    kyforms::Processar();
    EXPECT_EQ(tela->Assistente->activePage(), tela->pagMestre);

    // "ZZBEN AMBOS" is refused as young although a young record exists, in line with the elderly
    // kind winning for a person who has both. "ZZBEN NENHUM" has neither record and gets a message
    // of its own.
    const struct {
        const char* tipo;
        const char* nome;
        const char* msg; // nullptr: chosen
    } casos[] = {
        {"Idoso", "ZZBEN JOVEM", "Selecione um cadastro de idoso!"},
        {"Jovem", "ZZBEN AMBOS", "Selecione um cadastro de jovem!"},
        {"Idoso", "ZZBEN NENHUM", "Este tipo de cadastro não permite alteração de situação!"},
        {"Jovem", "ZZBEN JOVEM", nullptr},
    };
    for (const auto& c : casos) {
        tela->cmbxTipoBeneficio->setText(QString::fromLatin1(c.tipo));
        EXPECT_EQ(tela->Referencia_Id(), 0) << c.nome;
        // The name to pick is set before the button is clicked, because the click is what runs the
        // search.
        kyforms::EscolherNaBusca(QString::fromLatin1(c.nome));
        tela->edtReferencia_IdButtonClick();
        kyforms::Processar();
        if (c.msg) {
            // The newest message is the one of this case, as the list keeps growing across the
            // loop.
            EXPECT_EQ(msgs.textos.value(msgs.textos.size() - 1), QString::fromUtf8(c.msg)) << c.nome;
        }
        // A refused pick leaves the reference at 0. The accepted one holds person id 9812, not
        // young record 82.
        EXPECT_EQ(tela->Referencia_Id(), c.msg ? 0 : 9812) << c.nome;
    }
    EXPECT_EQ(msgs.textos.value(0), QStringLiteral("É necessário selecionar o tipo de benefício!"));
    EXPECT_EQ(msgs.textos.value(1), QStringLiteral("Nenhum cadastro selecionado!"));
    // Every person picked is a view of the person's data, refused or not.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistemaLGPD WHERE Pessoa_Id = 9812")), 2);

    tela->Assistente->clickButton(K::Next);
    kyforms::Processar();
    ASSERT_EQ(tela->Assistente->activePage(), tela->pagSituacao);
    // The fixture gives no situation to any young record, so the history starts empty.
    EXPECT_EQ(tela->dsSituacao->RecordCount(), 0);

    QStringList oferecidas;
    // Set up before the click on "Novo", since the dialog is modal and the click returns only once
    // it has closed. The first Finish has no reason and must be refused with the dialog left open;
    // the second one saves. closeIfOpen() ends a dialog that refused both, which would otherwise
    // hold the test. An ASSERT in here leaves only the lambda, not the test.
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFPessoaBeneficioSituacaoDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        // Copied out while the dialog exists and compared after it has closed.
        oferecidas = dlg->cbxSituacao->Items();
        dlg->cbxSituacao->setText(QStringLiteral("Bloqueado"));
        dlg->Assistente->clickButton(K::Finish);
        kyforms::Processar();
        dlg->edtMotivo->setText(QStringLiteral("DOCUMENTO VENCIDO"));
        dlg->Assistente->clickButton(K::Finish);
        kyforms::Processar();
        closeIfOpen(*dlg);
    });
    tela->wwNavButton1->click();
    kyforms::Processar();
    EXPECT_EQ(oferecidas, SituacoesBeneficio(TTipoBeneficio::Jovem));
    // Being the first entry in erros, this also shows that the refusals above arrived as plain
    // messages and not as errors.
    EXPECT_TRUE(msgs.erros.value(0).startsWith(QStringLiteral("O campo 'Motivo' não pode ficar em branco")))
        << msgs.erros.join(QLatin1Char('|')).toStdString();
    // Exactly one row, so the refused Finish wrote nothing. The name is that of user 1, set in the
    // session by SetUp().
    EXPECT_EQ(Linhas(TTipoBeneficio::Jovem, 9812), QStringLiteral("Bloqueado/DOCUMENTO VENCIDO/ZZ OPERADOR"));
    EXPECT_EQ(tela->dsSituacao->RecordCount(), 1) << "the history is read again";
    EXPECT_EQ(tela->dsSituacao->FieldByName(QStringLiteral("DataHoraRegistro")).DisplayLabel(),
              QStringLiteral("Registro em"));
}

} // namespace
} // namespace beneficiosSituacao
