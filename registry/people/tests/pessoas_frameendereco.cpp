// The coded-address frame on a small host over rows of its own: a locality coded street by street
// with districts, streets, an operational unit, a community post box and a large user, and a
// locality of a single postcode whose street shares that postcode.

#include "ClientDataSet.h"
#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBUtils.h"
#include "KyGuiTest.h"
#include "KyTestDb.h"
#include "KyZFindDlg.h"
#include "uFrameEndereco.h"

#include "lugares_apoio.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace frameEnderecoTestes {

// Builds two contrasting localities: 8821 (TipoCep 1) has its postcodes on streets and special
// addresses, while 8822 (TipoCep 0) has the single postcode 99902000 in LocalidadeCEP. The tests
// repeat these ids and postcodes as literals, so a change here has to be carried into their
// expected values.
void inserirEnderecos()
{
    KyTestDb::instance().reset();
    // The statements run from parent to child: each row refers only to ids inserted before it,
    // such as unit 8881, which needs district 8851 and street 8872.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (8801, 'BRASIL', 'BR')"),
        QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (8805, 'SUL')"),
        QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (8806, 8801, 8805)"),
        QStringLiteral(
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (8811, 'PR', 'PARANÁ', 8801, 8806)"),
        QStringLiteral("INSERT INTO TipoLogradouro (Id, Descricao) VALUES (8807, 'RUA')"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, TipoCep) VALUES (8821, 'CURITIBA', 8811, 1),"
                       " (8822, 'PIRAQUARA', 8811, 0)"),
        QStringLiteral("INSERT INTO LocalidadeCEP (Id, Localidade_Id, CEP) VALUES (8831, 8822, 99902000)"),
        QStringLiteral("INSERT INTO Bairro (Id, Nome) VALUES (8841, 'CENTRO'), (8842, 'BATEL')"),
        QStringLiteral("INSERT INTO LocalidadeBairro (Id, Localidade_Id, Bairro_Id) VALUES (8851, 8821, 8841),"
                       " (8852, 8821, 8842), (8853, 8822, 8841)"),
        QStringLiteral("INSERT INTO Logradouro (Id, Nome) VALUES (8861, 'RUA XV DE NOVEMBRO'),"
                       " (8862, 'AVENIDA SETE DE SETEMBRO'), (8863, 'RUA DA PRAIA')"),
        // 8871 crosses two districts, 8872 has no last district, 8873 starts and ends in one;
        // 8874 lies in the locality of a single postcode and carries that postcode.
        QStringLiteral("INSERT INTO LocalidadeLogradouro (Id, Localidade_Id, Logradouro_Id, TipoLogradouro_Id, CEP,"
                       " Complemento, LocalidadeBairro_Id_Inicial, LocalidadeBairro_Id_Final) VALUES"
                       " (8871, 8821, 8861, 8807, 99901100, 'LADO PAR', 8851, 8852),"
                       " (8872, 8821, 8862, 8807, 99901200, NULL, 8852, NULL),"
                       " (8873, 8821, 8863, 8807, 99901300, NULL, 8851, 8851),"
                       " (8874, 8822, 8863, 8807, 99902000, NULL, 8853, NULL)"),
        // The unit shares its postcode with street 8872.
        QStringLiteral("INSERT INTO UnidadeOperacionalCEP (Id, Nome, Localidade_Id, LocalidadeBairro_Id_Inicial,"
                       " LocalidadeLogradouro_Id, CEP, CaixaPostal)"
                       " VALUES (8881, 'AGENCIA CENTRAL', 8821, 8851, 8872, 99901200, 1500)"),
        QStringLiteral("INSERT INTO CaixaPostalComunitaria (Id, Nome, Localidade_Id, CEP)"
                       " VALUES (8891, 'CPC BATEL', 8821, 99901900)"),
        QStringLiteral("INSERT INTO GrandeUsuarioCEP (Id, Nome, Localidade_Id, LocalidadeBairro_Id_Inicial,"
                       " LocalidadeLogradouro_Id, CEP) VALUES (8895, 'UNIVERSIDADE', 8821, 8852, 8871, 99901800)"),
    });
}

// A host as the dialogs build one: its own dataset with every address field (the names read-only)
// and the frame's edits bound to them.
struct Hospedeiro {
    // Declaration order matters: the data source takes the address of the dataset and the frame
    // takes the window as parent, so both must be constructed first.
    QWidget janela;
    TKyClientDataSet cds;
    TKyDataSource fonte{&cds};
    // The window owns the frame as its Qt parent, which is why there is no delete.
    TFrameEndereco* frame = new TFrameEndereco(&janela);

    // Leaves the host with an open, empty record in insert state. The fields are defined before
    // the dataset is created, and the record is appended last, once the frame is bound and its
    // events are on.
    Hospedeiro()
    {
        struct Def {
            const char* nome;
            TFieldType tipo;
            int tamanho;
        };
        // The size matters for the string fields; integers pass 0. CEP holds 8 characters, so a
        // masked entry such as "99.901-800", ten characters long, has to be reduced to its digits
        // to fit.
        for (const Def& d :
             {Def{"CEP", ftString, 8}, Def{"Localidade_Id", ftInteger, 0}, Def{"Localidade_Nome", ftString, 100},
              Def{"UF_Sigla", ftString, 2}, Def{"Pais_Nome", ftString, 100}, Def{"LocalidadeBairro_Id", ftInteger, 0},
              Def{"Bairro_Nome", ftString, 100}, Def{"LocalidadeLogradouro_Id", ftInteger, 0},
              Def{"Logradouro_Nome", ftString, 100}, Def{"Logradouro_Complemento", ftString, 100},
              Def{"Numero", ftString, 10}, Def{"Complemento", ftString, 100}, Def{"CaixaPostal", ftInteger, 0},
              Def{"LocalidadeCEP_Id", ftInteger, 0}})
            cds.FieldDefs().Add(QString::fromLatin1(d.nome), d.tipo, d.tamanho);
        cds.CreateDataSet();
        // These fields are filled from look-ups, not typed, so a plain assignment is no way to set
        // them; preencher forces its values for that reason.
        for (const char* f : {"Localidade_Nome", "UF_Sigla", "Pais_Nome", "Bairro_Nome", "Logradouro_Nome",
                              "Logradouro_Complemento", "LocalidadeCEP_Id"})
            cds.FieldByName(f).setReadOnly(true);
        frame->Vincular(&fonte);
        frame->LigarEventos(true);
        cds.Append();
    }

    Field& campo(const char* nome) { return cds.FieldByName(nome); }
    // Shows null as a visible marker, so a cleared field can be told from one holding an empty
    // string. The expected values in the tests use the same marker.
    QString texto(const char* nome) { return campo(nome).IsNull() ? QStringLiteral("<null>") : campo(nome).AsString(); }
    // Goes through the field's text, as an edit would, and so sets off the frame's look-ups and
    // refusals. Use preencher to place values without them.
    void digitar(const char* nome, const QString& t) { campo(nome).setText(t); }
    void preencher(std::initializer_list<std::pair<const char*, Variant>> valores)
    {
        // Forcing writes read-only fields too and does not bring in the look-ups: enderecoAnterior
        // can store the postcode 11111111, which no row has, without being refused.
        for (const auto& [nome, v] : valores)
            ForceFieldValueByName(cds, QString::fromLatin1(nome), v);
    }
    // A complete address of another locality, to see what a step overwrites and what it clears.
    void enderecoAnterior()
    {
        // District 8853 and street 8874 both belong to locality 8822. They differ from what the
        // look-ups in 8821 return, so an expected 8853 can only mean the old district was kept.
        preencher({{"CEP", "11111111"},
                   {"Localidade_Id", 8822},
                   {"Localidade_Nome", "PIRAQUARA"},
                   {"LocalidadeBairro_Id", 8853},
                   {"Bairro_Nome", "CENTRO"},
                   {"LocalidadeLogradouro_Id", 8874},
                   {"Logradouro_Nome", "RUA DA PRAIA"},
                   {"Logradouro_Complemento", "ANTIGO"},
                   {"Numero", "12"},
                   {"Complemento", "FUNDOS"},
                   {"CaixaPostal", 77},
                   {"LocalidadeCEP_Id", 8831}});
    }
};

// The address rows are inserted once for the whole suite, because the tests only read them; what a
// test changes lives in its own Hospedeiro.
class FrameEndereco : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        lugares::Dm();
        inserirEnderecos();
    }
    static void TearDownTestSuite() { lugares::LiberarDm(); }
};

// Each case types a postcode over a complete old address, so the expected row shows which fields
// are replaced, which are cleared and which stay. A second part checks that an unknown postcode
// changes nothing.
TEST_F(FrameEndereco, CepResolvidoPelaPrimeiraBuscaQueAcha)
{
    struct Caso {
        // The first column is the text as typed, the second the digits expected in the field. The
        // last three come from the frame's own getters, which give an empty string, not null, when
        // there is no such match.
        const char* digitado;
        const char* cep;
        const char* localidade;
        const char* bairro;
        const char* logradouro;
        const char* complementoLogradouro;
        const char* caixaPostal;
        const char* localidadeCep;
        const char* unidade;
        const char* caixaComunitaria;
        const char* grandeUsuario;
    };
    // The cleared cases must use this very pointer, because the check on the locality further down
    // compares addresses, not text.
    const char* N = "<null>";
    // In the first case, 99901200 belongs both to unit 8881 and to street 8872. The expected
    // district 8851 is the unit's, whereas the street alone would give 8852, and box 1500 exists
    // only on the unit. For 99901800 the large user supplies street 8871, and "LADO PAR" comes
    // from that street's row.
    const Caso casos[] = {
        // The unit wins over the street of the same postcode; its box and street come with it.
        {"99901-200", "99901200", "8821", "8851", "8872", N, "1500", N, "8881", "", ""},
        {"99901900", "99901900", "8821", N, N, N, N, N, "", "8891", ""},
        {"99.901-800", "99901800", "8821", "8852", "8871", "LADO PAR", N, N, "", "", "8895"},
        // A street within one district fills it; one crossing two leaves the district as it was.
        {"99901300", "99901300", "8821", "8851", "8873", N, N, N, "", "", ""},
        {"99901100", "99901100", "8821", "8853", "8871", "LADO PAR", N, N, "", "", ""},
        // The street of a single-postcode locality is no match: the locality's postcode is.
        {"99902000", "99902000", "8822", N, N, N, N, "8831", "", "", ""},
        // An empty postcode clears the coded address.
        {"", N, N, N, N, N, N, N, "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        Hospedeiro h;
        // The old address has to be in place before the postcode is typed; otherwise a cleared
        // field could not be told from one that was never filled.
        h.enderecoAnterior();
        h.digitar("CEP", QString::fromLatin1(c.digitado));
        EXPECT_EQ(h.texto("CEP"), QString::fromLatin1(c.cep));
        EXPECT_EQ(h.texto("Localidade_Id"), QString::fromLatin1(c.localidade));
        EXPECT_EQ(h.texto("LocalidadeBairro_Id"), QString::fromLatin1(c.bairro));
        EXPECT_EQ(h.texto("LocalidadeLogradouro_Id"), QString::fromLatin1(c.logradouro));
        EXPECT_EQ(h.texto("Logradouro_Complemento"), QString::fromUtf8(c.complementoLogradouro));
        EXPECT_EQ(h.texto("CaixaPostal"), QString::fromLatin1(c.caixaPostal));
        EXPECT_EQ(h.texto("LocalidadeCEP_Id"), QString::fromLatin1(c.localidadeCep));
        EXPECT_EQ(h.frame->UnidadeOperacionalCEP_Id(), QString::fromLatin1(c.unidade));
        EXPECT_EQ(h.frame->CaixaPostalComunitariaCEP_Id(), QString::fromLatin1(c.caixaComunitaria));
        EXPECT_EQ(h.frame->GrandeUsuarioCEP_Id(), QString::fromLatin1(c.grandeUsuario));
        // Pointer comparison: it skips the empty postcode, the only case whose locality is N. Both
        // localities lie in the same state, so one expected text serves the others.
        if (c.localidade != N) {
            EXPECT_EQ(h.texto("UF_Sigla") + QLatin1Char('|') + h.texto("Pais_Nome"), QStringLiteral("PR|BRASIL"));
        }
        // What the person typed is no part of the postcode's address.
        EXPECT_EQ(h.texto("Numero"), QStringLiteral("12"));
        EXPECT_EQ(h.texto("Complemento"), QStringLiteral("FUNDOS"));
    }

    // The first postcode makes the frame remember unit 8881. The old address then replaces the
    // dataset's values but not that id, which the frame holds itself, so the failed look-up can be
    // checked against both.
    Hospedeiro h;
    h.digitar("CEP", QStringLiteral("99901200"));
    h.enderecoAnterior();
    // The message quotes the digits without the mask. If nothing were thrown, the empty optional
    // would not equal the text and the check would fail.
    EXPECT_EQ(lugares::Erro([&] { h.digitar("CEP", QStringLiteral("99909-999")); }),
              QStringLiteral("Número de CEP inválido: 99909999"));
    EXPECT_EQ(h.texto("CEP"), QStringLiteral("11111111"));
    EXPECT_EQ(h.texto("Localidade_Id"), QStringLiteral("8822"));
    EXPECT_EQ(h.frame->UnidadeOperacionalCEP_Id(), QStringLiteral("8881")) << "kept until a look-up hits";
}

// The first host is carried from step to step: the district is accepted because locality 8821 was
// set before it, and the refusals also run with a locality in place.
TEST_F(FrameEndereco, CodigosDigitadosPreenchemOuRecusam)
{
    Hospedeiro h;
    // A single-postcode locality brings its postcode; one coded by street keeps the typed one.
    h.digitar("Localidade_Id", QStringLiteral("8822"));
    EXPECT_EQ(h.texto("Localidade_Nome") + QLatin1Char('|') + h.texto("UF_Sigla") + QLatin1Char('|')
                  + h.texto("Pais_Nome") + QLatin1Char('|') + h.texto("CEP") + QLatin1Char('|')
                  + h.texto("LocalidadeCEP_Id"),
              QStringLiteral("PIRAQUARA|PR|BRASIL|99902000|8831"));
    // Moving from 8822 to 8821 leaves 99902000 in CEP, but LocalidadeCEP_Id goes from 8831 to
    // null, since 8821 has no row in LocalidadeCEP.
    h.digitar("Localidade_Id", QStringLiteral("8821"));
    EXPECT_EQ(h.texto("Localidade_Id") + QLatin1Char('|') + h.texto("Localidade_Nome") + QLatin1Char('|')
                  + h.texto("CEP") + QLatin1Char('|') + h.texto("LocalidadeCEP_Id"),
              QStringLiteral("8821|CURITIBA|99902000|<null>"));

    h.digitar("LocalidadeBairro_Id", QStringLiteral("8852"));
    EXPECT_EQ(h.texto("LocalidadeBairro_Id") + QLatin1Char('|') + h.texto("Bairro_Nome"), QStringLiteral("8852|BATEL"));

    struct Recusa {
        const char* campo;
        const char* mensagem;
    };
    // The texts are compared to the letter, including their differing accents and genders, so any
    // rewording in the frame must be repeated here.
    for (const Recusa& r :
         {Recusa{"Localidade_Id", "Localidade não cadastrada ou indisponivel: 999999"},
          Recusa{"LocalidadeBairro_Id", "Localidade bairro não cadastrado ou indisponível: 999999"},
          Recusa{"LocalidadeLogradouro_Id", "Localidade logradouro não cadastrado ou indisponível: 999999"}}) {
        EXPECT_EQ(lugares::Erro([&] { h.digitar(r.campo, QStringLiteral("999999")); }), QString::fromUtf8(r.mensagem));
        // Checks only that the refused code did not stay in the field; it does not fix which value
        // is left there.
        EXPECT_NE(h.texto(r.campo), QStringLiteral("999999"));
    }

    // Without a locality a district or street is not taken at all.
    Hospedeiro semLocalidade;
    // The names are filled beforehand so that their clearing can be seen; otherwise null would
    // prove nothing.
    semLocalidade.preencher({{"Bairro_Nome", "VELHO"}, {"Logradouro_Nome", "VELHA"}});
    // Typed outside Erro on purpose of the check: with no locality even the unknown 999999 must
    // raise nothing, and an exception here would fail the test. Street 8871 exists, yet it is
    // dropped just the same.
    semLocalidade.digitar("LocalidadeBairro_Id", QStringLiteral("999999"));
    semLocalidade.digitar("LocalidadeLogradouro_Id", QStringLiteral("8871"));
    for (const char* f : {"LocalidadeBairro_Id", "Bairro_Nome", "LocalidadeLogradouro_Id", "Logradouro_Nome"})
        EXPECT_EQ(semLocalidade.texto(f), QStringLiteral("<null>")) << f;
}

// The street sets the district only when it leaves no doubt. Street 8871 runs from 8851 to 8852,
// so the district stays null and the focus goes there for the person to choose. Street 8872 has no
// last district and gives 8852, and 8873 starts and ends in 8851; in both cases the focus moves on
// to the number.
TEST_F(FrameEndereco, RuaDecideOBairroEOFoco)
{
    struct Caso {
        const char* logradouro;
        const char* nome;
        const char* bairro;
        const char* complemento;
        const char* cep;
        bool focoNoBairro;
    };
    for (const Caso& c : {Caso{"8871", "RUA XV DE NOVEMBRO", "<null>", "LADO PAR", "99901100", true},
                          Caso{"8872", "AVENIDA SETE DE SETEMBRO", "8852|BATEL", "<null>", "99901200", false},
                          Caso{"8873", "RUA DA PRAIA", "8851|CENTRO", "<null>", "99901300", false}}) {
        SCOPED_TRACE(c.logradouro);
        Hospedeiro h;
        // Qt reports a focus widget only while the application has an active window, so the window
        // is shown and waited for before any code is typed.
        h.janela.show();
        h.janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&h.janela));
        // The locality comes first, because a street typed without one is not taken.
        h.digitar("Localidade_Id", QStringLiteral("8821"));
        h.digitar("LocalidadeLogradouro_Id", QString::fromLatin1(c.logradouro));
        // Joins code and name only when there is a code, so a missing district reads as a single
        // "<null>", as in the table.
        const QString bairro = h.campo("LocalidadeBairro_Id").IsNull()
                                   ? QStringLiteral("<null>")
                                   : h.texto("LocalidadeBairro_Id") + QLatin1Char('|') + h.texto("Bairro_Nome");
        EXPECT_EQ(bairro, QString::fromLatin1(c.bairro));
        EXPECT_EQ(h.texto("Logradouro_Nome"), QString::fromLatin1(c.nome));
        EXPECT_EQ(h.texto("Logradouro_Complemento"), QString::fromLatin1(c.complemento));
        EXPECT_EQ(h.texto("CEP"), QString::fromLatin1(c.cep));
        // The focus lands on the editor inside the control, not on the control itself, so that
        // inner widget is what must be compared.
        QWidget* esperado = c.focoNoBairro ? h.frame->edtLocalidadeBairro_Id->Editor() : h.frame->edtNumero->Editor();
        EXPECT_EQ(QApplication::focusWidget(), esperado);
    }
}

TEST_F(FrameEndereco, LimparALocalidadeLimpaOEnderecoCodificado)
{
    Hospedeiro h;
    h.enderecoAnterior();
    // An empty text clears the field. This reaches further than an empty postcode, which leaves
    // Numero and Complemento alone: here both must go as well.
    h.digitar("Localidade_Id", QString());
    for (const char* f : {"Localidade_Id", "Localidade_Nome", "UF_Sigla", "Pais_Nome", "LocalidadeBairro_Id",
                          "Bairro_Nome", "LocalidadeLogradouro_Id", "Logradouro_Nome", "Logradouro_Complemento",
                          "Numero", "Complemento", "CEP", "LocalidadeCEP_Id"})
        EXPECT_EQ(h.texto(f), QStringLiteral("<null>")) << f;
}

// A locality is required and must exist. Beyond that, either a complement is enough on its own, or
// number, district and street must all be present.
TEST_F(FrameEndereco, ValidarEnderecoExigeLocalidadeEComplementoOuRuaCompleta)
{
    struct Caso {
        // Variants let one table hold both codes and nulls.
        Variant localidade, bairro, logradouro;
        const char* numero;
        const char* complemento;
        // A null pointer means the address must be accepted.
        const char* erro;
    };
    const Variant nulo = Variant::null();
    const char* emBrancoComplemento = "O campo 'Complemento' não pode ficar em branco.";
    // The third case passes with just locality and complement. The fourth shows that a complement
    // of spaces counts as blank. The next two lack the district and then the street, and the last
    // passes without a complement because number, district and street are all there.
    const Caso casos[] = {
        {nulo, 8851, 8871, "10", "FUNDOS", "O campo 'Localidade' não pode ficar em branco."},
        {999999, 8851, 8871, "10", "FUNDOS", "Localidade não cadastrada ou indisponivel: 999999"},
        {8821, nulo, nulo, "", "FUNDOS", nullptr},
        {8821, 8851, 8871, "", "  ", emBrancoComplemento},
        {8821, nulo, 8871, "10", "", emBrancoComplemento},
        {8821, 8851, nulo, "10", "", emBrancoComplemento},
        {8821, 8851, 8871, "10", "", nullptr},
    };
    for (const Caso& c : casos) {
        Hospedeiro h;
        // The values are forced in so that validation meets them as they are. Typed, 999999 would
        // be refused at once, and street 8873 or the like would fill in a district by itself.
        h.preencher({{"Localidade_Id", c.localidade},
                     {"LocalidadeBairro_Id", c.bairro},
                     {"LocalidadeLogradouro_Id", c.logradouro},
                     {"Numero", *c.numero ? Variant(QString::fromLatin1(c.numero)) : nulo},
                     {"Complemento", *c.complemento ? Variant(QString::fromLatin1(c.complemento)) : nulo}});
        const auto erro = lugares::Erro([&] { h.frame->ValidarEndereco(); });
        // The null pointer needs its own branch: fromUtf8 would turn it into an empty string,
        // which does not equal an absent error.
        if (c.erro) {
            EXPECT_EQ(erro, QString::fromUtf8(c.erro)) << c.localidade.toString().toStdString();
        } else {
            EXPECT_EQ(erro, std::nullopt) << erro.value_or(QString()).toStdString();
        }
    }
}

TEST_F(FrameEndereco, BuscasPoemORegistroEmEdicaoEPreenchemAEscolha)
{
    const lugares::AjustesBuscaTemporarios ajustesBusca;
    Hospedeiro h;
    // Posting takes the record out of insert state, so the dsEdit seen after the button click can
    // only come from the search itself.
    h.cds.Post();
    // The choice is set before each button click, because the click is what runs the search.
    lugares::EscolherNaBusca(QStringLiteral("PIRAQ"));
    h.frame->edtLocalidade_Id->ButtonClick();
    EXPECT_EQ(h.cds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(h.texto("Localidade_Id") + QLatin1Char('|') + h.texto("Localidade_Nome") + QLatin1Char('|')
                  + h.texto("UF_Sigla") + QLatin1Char('|') + h.texto("Pais_Nome") + QLatin1Char('|') + h.texto("CEP")
                  + QLatin1Char('|') + h.texto("LocalidadeCEP_Id"),
              QStringLiteral("8822|PIRAQUARA|PR|BRASIL|99902000|8831"));

    // Back to 8821, whose districts include BATEL; 8822 has only CENTRO.
    h.digitar("Localidade_Id", QStringLiteral("8821"));
    lugares::EscolherNaBusca(QStringLiteral("BATEL"));
    h.frame->edtLocalidadeBairro_Id->ButtonClick();
    EXPECT_EQ(h.texto("LocalidadeBairro_Id") + QLatin1Char('|') + h.texto("Bairro_Nome"), QStringLiteral("8852|BATEL"));

    // Only the streets of the locality are offered: the other locality's "RUA DA PRAIA" is not.
    lugares::EscolherNaBusca(QStringLiteral("RUA DA PRAIA"));
    // The name exists twice, as 8873 in locality 8821 and 8874 in 8822. Getting 8873 shows the
    // restriction to the current locality, and its postcode 99901300 replaces the 99902000 left
    // from the first search.
    h.frame->edtLocalidadeLogradouro_Id->ButtonClick();
    EXPECT_EQ(h.texto("LocalidadeLogradouro_Id") + QLatin1Char('|') + h.texto("Logradouro_Nome") + QLatin1Char('|')
                  + h.texto("Logradouro_Complemento") + QLatin1Char('|') + h.texto("CEP"),
              QStringLiteral("8873|RUA DA PRAIA|<null>|99901300"));
}

} // namespace frameEnderecoTestes
