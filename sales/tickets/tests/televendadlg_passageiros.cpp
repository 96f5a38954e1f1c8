// The passengers of a tele-sale line: the CPF typed, the write held to the line's quantity under
// its lock and done all or nothing, and the dialog offscreen (a row beyond the quantity refused,
// too few rows told on OK with the dialog kept, the stored rows of a confirmed tele-sale kept while
// new ones are added).

#include "televendadlg_apoio.h"

#include "KyDBClient.h"
#include "PassageirosTelevenda.h"
#include "uAlpTelevendaPassageiroDlg.h"

namespace televendaDlg {
namespace {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Lista;
using passageirosTelevenda::TPassageiro;

// The three CPFs are in the punctuated form that CPFDigitado returns and the tables hold, so
// stored rows and typed values compare directly.
const QString SCpfJose = QStringLiteral("123.456.789-09"); // registered: JOSÉ DA SILVA
const QString SCpfAna = QStringLiteral("987.654.321-00");
// No row of the fixture carries this CPF, so looking it up finds no name and a test has to type
// one.
const QString SCpfLivre = QStringLiteral("529.982.247-25");

// Line 11 holds 2 tickets and 2 stored passengers; line 12 holds 2 and has one; line 13 holds 3
// and has none.
class PassageirosTest : public DialogosTest {
protected:
    // The base goes first because it resets the test database; the rows then go in parent before
    // child: person, sale, lines, passengers.
    void SetUp() override
    {
        DialogosTest::SetUp();
        exec({
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (9041, 'Fisica', 'JOSÉ DA SILVA')"),
            QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (9041, '%1')").arg(SCpfJose),
            QStringLiteral("INSERT INTO Alp (Id, Tipo, Confirmada) VALUES (1, 'Televenda', 0)"),
            QStringLiteral(
                "INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade) VALUES (11, 1, 2), (12, 1, 2), (13, 1, 3)"),
            QStringLiteral("INSERT INTO AlpPassagemPassageiro (Id, ALPPassagem_Id, CPF, Nome) VALUES"
                           " (101, 11, '%1', 'ANA PEREIRA'), (102, 11, NULL, 'CRIANÇA DE COLO'),"
                           " (103, 12, '%2', 'JOSÉ DA SILVA')")
                .arg(SCpfAna, SCpfJose),
        });
    }

    // One string for all the passengers of a line, rows parted by '|'. CONCAT_WS skips NULL, so
    // row 102 reads "102/CRIANÇA DE COLO", while an empty CPF would leave "102//CRIANÇA DE COLO".
    // The Id is included so that a row deleted and inserted again does not pass for one updated in
    // place. A line with no passengers gives an empty string.
    static QString passageiros(int linha)
    {
        return Lista(QStringLiteral("SELECT CONCAT_WS('/', Id, CPF, Nome) FROM AlpPassagemPassageiro"
                                    " WHERE ALPPassagem_Id = :L ORDER BY Id"),
                     {{"L", linha}});
    }
    // Sets the field through its text, as an edit control would, so the CPF mask, the name lookup
    // and the upper-casing show in the result. The row may be just appended, already posted or
    // only moved to.
    static void digitar(DataSet& ds, const char* campo, const QString& texto)
    {
        ds.EnsureEditing();
        ds.FieldByName(campo).setText(texto);
    }
};

TEST_F(PassageirosTest, OCpfDigitado)
{
    // The expected column holds either the formatted CPF or the error message. The check digits of
    // 123456789 come out as 09, so the same number ending in 00 is refused; eleven equal digits
    // are refused although their check digits add up. The message quotes the digits without the
    // punctuation typed.
    const struct {
        const char* digitado;
        QString esperado;
    } casos[] = {
        {"", QString()},
        {"   ", QString()},
        {"12345678909", SCpfJose},
        {"123.456.789-09", SCpfJose},
        {"123 456 789 09", SCpfJose},
        {"12345678900", QStringLiteral("Número de CPF inválido: 12345678900")},
        {"111.111.111-11", QStringLiteral("Número de CPF inválido: 11111111111")},
        {"1234567890", QStringLiteral("Número de CPF inválido: 1234567890")},
    };
    for (const auto& c : casos) {
        QString r;
        const auto erro = Erro([&] { r = passageirosTelevenda::CPFDigitado(QString::fromLatin1(c.digitado)); });
        // On an error r stays empty and the message is compared; otherwise the returned CPF is, so
        // an unexpected error also fails the case.
        EXPECT_EQ(erro.value_or(r), c.esperado) << c.digitado;
    }
    SqlConnection& conexao = kyforms::DmDeTeste().Connection;
    EXPECT_EQ(passageirosTelevenda::NomePorCPF(conexao, SCpfJose), QStringLiteral("JOSÉ DA SILVA"));
    EXPECT_EQ(passageirosTelevenda::NomePorCPF(conexao, SCpfLivre), QString());
}

TEST_F(PassageirosTest, AGravacaoSeguraAQuantidadeDaLinhaETudoOuNada)
{
    SqlConnection& conexao = kyforms::DmDeTeste().Connection;
    const QString antes11 = passageiros(11), antes12 = passageiros(12);
    std::vector<TPassageiro> linha12 = passageirosTelevenda::Ler(conexao, 12);
    ASSERT_EQ(linha12.size(), 1u);
    linha12[0].Nome = QStringLiteral("JOSÉ ALTERADO");

    // Another workstation stored the line's second passenger meanwhile: the new one is over the count.
    exec({QStringLiteral("INSERT INTO AlpPassagemPassageiro (ALPPassagem_Id, Nome) VALUES (12, 'OUTRO POSTO')")});
    // Each attempt works on its own copy of linha12. This list has 2 rows, which alone would fit
    // the quantity of 2; it is refused because the row stored by the other workstation makes 3.
    auto dois = linha12;
    dois.push_back({Variant::null(), SCpfLivre, QStringLiteral("NOVO")});
    EXPECT_EQ(Erro([&] { passageirosTelevenda::Gravar(conexao, 12, dois, false); }),
              QStringLiteral("Só é possivel cadastrar 2 passageiro(s)."));
    exec({QStringLiteral("DELETE FROM AlpPassagemPassageiro WHERE Nome = 'OUTRO POSTO'")});

    // A row the server refuses after the update ran leaves the line as it was.
    auto recusado = linha12;
    // Two rows fit the quantity, so the refusal comes from the 120-character name and not from the
    // count.
    recusado.push_back({Variant::null(), QString(), QString(120, QLatin1Char('X'))});
    EXPECT_TRUE(Erro([&] { passageirosTelevenda::Gravar(conexao, 12, recusado, false); }).has_value());
    EXPECT_EQ(passageiros(12), antes12);
    // The connection is shared with the statements that follow, so a failed write must not leave
    // its transaction open on it.
    EXPECT_FALSE(conexao.InTransaction());

    // A stored row named for another line is not touched through this one.
    auto alheio = linha12;
    alheio.push_back({Variant(101), SCpfLivre, QStringLiteral("INVASOR")});
    passageirosTelevenda::Gravar(conexao, 12, alheio, false);
    EXPECT_EQ(passageiros(11), antes11);
    EXPECT_EQ(passageiros(12), QStringLiteral("103/%1/JOSÉ ALTERADO").arg(SCpfJose));

    // The line itself is checked, so even an empty list is an error when the line does not exist.
    EXPECT_EQ(Erro([&] { passageirosTelevenda::Gravar(conexao, 99, {}, false); }),
              passageirosTelevenda::SLinhaInexistente);
}

TEST_F(PassageirosTest, UmaLinhaCompletaRecusaOutroPassageiroEPoucosPassageirosNaoFecham)
{
    kyforms::Mensagens mensagens;
    // The step is registered before the dialog is executed, since the modal call returns only once
    // the dialog has closed.
    NoDialogo<TFAlpTelevendaPassageiroDlg>([&](TFAlpTelevendaPassageiroDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Passageiros"));
        EXPECT_EQ(d->pagMestre->subtitle(), QStringLiteral("Cadastro de passageiros da televenda"));
        TKyClientDataSet& cds = *d->cdsPassageiro;
        EXPECT_EQ(cds.RecordCount(), 2);
        EXPECT_EQ(Erro([&] { cds.Append(); }), QStringLiteral("Só é possivel cadastrar 2 passageiro(s)."));
        EXPECT_EQ(cds.State(), TDataSetState::dsBrowse);
        d->setModalResult(mrCancel);
    });
    EXPECT_FALSE(ExecutarPassageiroTelevendaDlg(11, 2, false));

    NoDialogo<TFAlpTelevendaPassageiroDlg>([&](TFAlpTelevendaPassageiroDlg* d) {
        TKyClientDataSet& cds = *d->cdsPassageiro;
        ASSERT_EQ(cds.RecordCount(), 1);
        EXPECT_TRUE(OkMantemAberto(d));
        // The whole list is compared, so this also shows that the cancelled dialog before it
        // displayed no text.
        EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("É necessário cadastrar 2 passageiro(s).")});
        // The second passenger: a registered CPF names the person; a typed name is upper-cased.
        cds.Append();
        digitar(cds, "CPF", QStringLiteral("52998224725"));
        EXPECT_EQ(cds.FieldByName("CPF").AsString(), SCpfLivre);
        digitar(cds, "Nome", QStringLiteral("maria lima"));
        // Leaving the appended row posts it, with no explicit Post.
        cds.First();
        digitar(cds, "CPF", QStringLiteral("12345678909"));
        EXPECT_EQ(cds.FieldByName("Nome").AsString(), QStringLiteral("JOSÉ DA SILVA"));
        digitar(cds, "Nome", QStringLiteral("josé silva"));
        // The edit of the first row is still pending here; OK has to post it before the rows are
        // counted and written.
        EXPECT_FALSE(OkMantemAberto(d));
    });
    EXPECT_TRUE(ExecutarPassageiroTelevendaDlg(12, 2, false));
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList());
    // The server assigns the new row's Id, so it is read back as the highest one; row 103 keeps
    // its own.
    EXPECT_EQ(passageiros(12), QStringLiteral("103/%1/JOSÉ SILVA|%2/%3/MARIA LIMA")
                                   .arg(SCpfJose)
                                   .arg(Contar(QStringLiteral("SELECT MAX(Id) FROM AlpPassagemPassageiro")))
                                   .arg(SCpfLivre));
}

TEST_F(PassageirosTest, ConfirmadaGuardaOsPassageirosGravadosEAceitaNovos)
{
    kyforms::Mensagens mensagens;
    NoDialogo<TFAlpTelevendaPassageiroDlg>([&](TFAlpTelevendaPassageiroDlg* d) {
        TKyClientDataSet& cds = *d->cdsPassageiro;
        ASSERT_EQ(cds.RecordCount(), 1);
        EXPECT_EQ(Erro([&] { cds.Edit(); }), QStringLiteral("(abort)")) << "silently refused";
        EXPECT_EQ(cds.State(), TDataSetState::dsBrowse);
        cds.Append();
        digitar(cds, "Nome", QStringLiteral("novo passageiro"));
        // Once posted, the row is still new to this dialog and not yet on the server, so it can be
        // corrected, unlike the stored one above.
        cds.Post();
        digitar(cds, "Nome", QStringLiteral("novo passageiro corrigido"));
        EXPECT_FALSE(OkMantemAberto(d));
    });
    // The sale's row still has Confirmada 0; the last argument is what makes the dialog treat it
    // as confirmed.
    EXPECT_TRUE(ExecutarPassageiroTelevendaDlg(12, 2, true));
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList());
    // The second passenger shows no leading slash, so a CPF left blank is stored as NULL and not
    // as empty text.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('/', CPF, Nome) FROM AlpPassagemPassageiro"
                                   " WHERE ALPPassagem_Id = 12 ORDER BY Id")),
              QStringLiteral("%1/JOSÉ DA SILVA|NOVO PASSAGEIRO CORRIGIDO").arg(SCpfJose));
}

TEST_F(PassageirosTest, UmErroNaGravacaoMantemODialogoComAsLinhas)
{
    kyforms::Mensagens mensagens;
    NoDialogo<TFAlpTelevendaPassageiroDlg>([&](TFAlpTelevendaPassageiroDlg* d) {
        TKyClientDataSet& cds = *d->cdsPassageiro;
        cds.Append();
        digitar(cds, "Nome", QStringLiteral("UM"));
        cds.Post();
        // The line went while the dialog was open.
        exec({QStringLiteral("DELETE FROM AlpPassagem WHERE Id = 13")});
        cds.Append();
        digitar(cds, "Nome", QStringLiteral("DOIS"));
        cds.Append();
        digitar(cds, "Nome", QStringLiteral("TRÊS"));
        // Three rows meet the quantity of 3, so the count check passes and the error comes from
        // the write itself.
        EXPECT_TRUE(OkMantemAberto(d));
        EXPECT_EQ(cds.RecordCount(), 3);
    });
    EXPECT_FALSE(ExecutarPassageiroTelevendaDlg(13, 3, false));
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList{passageirosTelevenda::SLinhaInexistente});
    // The query reads the passengers without joining the line, so rows left behind for the deleted
    // line would show here.
    EXPECT_EQ(passageiros(13), QString());
}

} // namespace
} // namespace televendaDlg
