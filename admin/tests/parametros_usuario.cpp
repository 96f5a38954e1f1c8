// The users' parameter screen: the editor, caption and key filter of each type, the checks by type
// (a table of accepted and refused values, the list forms and codes), the yes/no round trip, and
// that a parameter whose classification is not released is not offered.

#include "KyMask.h"
#include "KyStrUtils.h"
#include "KyStdCtrls.h"
#include "ParametroValor.h"
#include "uBusca.h"
#include "uConfigParametroUsuario.h"

#include "cadastros_apoio.h"

#include <QComboBox>
#include <QLineEdit>

namespace parametrosUsuarioTestes {

using namespace cadastros;

// These tests reset the database, seed four parameters and open the screen filtered to one id, so
// a single record is shown and its type decides which editor appears. What is typed or chosen goes
// into the dataset, Post writes it, and the table is read back with SQL to see what was really
// stored. The checks by type and the key filter are also called directly, without the screen,
// since most type numbers have no seeded parameter.
class ParametrosUsuario : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dm();
        KyTestDb::instance().reset();
        Secoes();
        // Parameter 9404 carries its own release flag but belongs to classification 9202, which is
        // not released, so nothing but the classification can keep it out of the search. The other
        // three sit under 9201, released at both levels.
        Sql({QStringLiteral("INSERT INTO ParametroClassificacao (Id, Descricao, DisponivelUsuario) VALUES"
                            " (9201, 'ZZ Vendas', 1), (9202, 'ZZ Interna', 0)"),
             QStringLiteral("INSERT INTO ParametroTipo (Id, Descricao) VALUES (0, 'Texto'), (2, 'Inteiro'),"
                            " (8, 'Sim ou não (1 ou 0)')"),
             QStringLiteral(
                 "INSERT INTO Parametro (Id, Nome, Valor, Descricao, ParametroClassificacao_ID, ParametroTipo_ID,"
                 " DisponivelUsuario, AceitaLista) VALUES"
                 " (9401, 'zzInteiro', '3', 'Inteiro', 9201, 2, 1, 0),"
                 " (9402, 'zzTexto', 'abc', 'Texto', 9201, 0, 1, 0),"
                 " (9403, 'zzSimNao', 'Sim', 'Sim ou não', 9201, 8, 1, 0),"
                 " (9404, 'zzOculto', 'x', 'Classificação fechada', 9202, 0, 1, 0)")});
    }
    void TearDown() override { LiberarForms(); }

    // The screen showing one parameter, as "Localizar" leaves it.
    TFConfigParametroUsuario* mostrar(int id)
    {
        TFConfigParametroUsuario* form = ExibirConfigParametroUsuario();
        form->Filtrar(form->dsMestre, QStringLiteral(" Parametro.Id = ") + QString::number(id));
        return form;
    }
};

TEST(TiposParametro, ChecagemPorTipo)
{
    // A plain TEST does not run the fixture's SetUp, so the database is prepared here. The section
    // rows are needed because the cases of type 11 look their codes up: 0101 must be found and
    // 9999 must not.
    Dm();
    KyTestDb::instance().reset();
    Secoes();
    // The flag lista tells the check whether the parameter may hold several values. With type 11,
    // "0101,0102" is refused as a list when it is false, while "0101, 0201" passes when it is
    // true.
    struct Caso {
        int tipo;
        const char* valor;
        bool lista;
        const char* erro; // nullptr: accepted
    };
    // clang-format off
    const Caso casos[] = {
        {0, "qualquer coisa", false, nullptr},
        {2, "42", false, nullptr}, {2, "4,2", false, "Informe um número inteiro válido!"},
        {3, "0042", false, nullptr}, {3, "", false, "Informe um número válido!"}, {3, "12a", false, "Informe um número válido!"},
        {4, "3,14159", false, nullptr}, {4, "abc", false, "Informe um número decimal válido!"},
        {5, "10,50", false, nullptr}, {5, "R$", false, "Informe um valor monetário válido!"},
        {6, "31/12/2025", false, nullptr}, {6, "32/12/2025", false, "Informe uma data válida!"},
        {6, "  /  /    ", false, "Informe uma data válida!"},
        {7, "23:59:59", false, nullptr}, {7, "25:00:00", false, "Informe uma hora válida!"},
        {8, "1", false, nullptr}, {9, "", false, "Selecione uma opção para o campo valor!"},
        {15, "a@b.com.br", false, nullptr}, {15, "", false, "Informe um email válido!"},
        {11, "0101", false, nullptr},
        {11, "0101,0102", false, "Este parametro não aceita lista de valores!"},
        {11, "0101, ,0102", true, "A informação não pode conter duas virgulas sequenciais!"},
        {11, ",0101", true, "A informação não pode iniciar com virgula!"},
        {11, "0101,", true, "A informação não pode terminar com virgula!"},
        {11, "0101, 9999, 8888", true, "Seccionamento não encontrado para o código: 9999"},
        {11, "0101, 0201", true, nullptr},
        {16, "PX,SX", true, nullptr}, {16, "PX,ZZ", true, "UF não encontrada para a sigla: ZZ"},
        {11, "", true, "Informe um código de seccionamento!"},
        {17, "A1,B2", true, nullptr}, {17, "", true, "Informe um modelo de passagem válido!"},
        {40, "", false, nullptr},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // A refusal arrives as an exception, which Erro turns into an optional text; an empty
        // optional means the value was accepted. For "0101, 9999, 8888" the message names just
        // 9999, so the check stops at the first unknown code, and the blank after a comma is not
        // taken as part of the code.
        const auto erro =
            Erro([&] { VerificarValorParametro(Dm().Connection, c.tipo, QString::fromUtf8(c.valor), c.lista); });
        SCOPED_TRACE(std::to_string(c.tipo) + " " + c.valor);
        // An empty optional never equals a text, so a value accepted by mistake fails the first
        // branch too.
        if (c.erro)
            EXPECT_EQ(erro, QString::fromUtf8(c.erro));
        else
            EXPECT_FALSE(erro.has_value()) << erro->toStdString();
    }
}

TEST_F(ParametrosUsuario, EditorDoTipoETeclasDepoisDeTrocarDeParametro)
{
    TFConfigParametroUsuario* form = mostrar(9401);
    ASSERT_EQ(form->dsMestre->RecordCount(), 1);
    // isVisibleTo asks whether the widget would show if the form were shown, so the answer does
    // not depend on the form being on screen.
    EXPECT_TRUE(form->edtValor->isVisibleTo(form));
    EXPECT_FALSE(form->cbxValor->isVisibleTo(form));
    EXPECT_EQ(form->edtValor->Text(), QStringLiteral("3"));
    EXPECT_EQ(form->edtValor->MaxLength(), 10);
    form->edtValor->setText(QString());
    // The keys go to the inner editor one by one, so each passes the key filter; of "1a2,-3" the
    // letter, the comma and the hyphen are dropped and 123 remains.
    typeText(form->edtValor->Editor(), QStringLiteral("1a2,-3"));
    EXPECT_EQ(form->edtValor->Text(), QStringLiteral("123")) << "an integer takes digits only";

    // The text parameter shown next takes letters again.
    form->dsMestre->Cancel();
    // The same form moves on to another type, so the limit must follow it from 10 to 200
    // characters; a filter left over from the integer would also eat the letters typed below.
    form->Filtrar(form->dsMestre, QStringLiteral(" Parametro.Id = 9402"));
    EXPECT_EQ(form->edtValor->MaxLength(), 200);
    form->edtValor->setText(QString());
    typeText(form->edtValor->Editor(), QStringLiteral("ab-1"));
    EXPECT_EQ(form->edtValor->Text(), QStringLiteral("ab-1"));
    form->dsMestre->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT Valor FROM Parametro WHERE Id = 9402")), QStringLiteral("ab-1"));

    // The states' list turns letters to capitals and refuses digits.
    const TTipoParametro& uf = TipoParametro(16);
    struct Tecla {
        char16_t digitada;
        char16_t fica;
    };
    // The filter changes the key in place. The comma survives because it separates the states in a
    // list, and a refused key comes back as 7 instead of itself.
    for (const Tecla& t : {Tecla{u'p', u'P'}, Tecla{u',', u','}, Tecla{u'3', 7}, Tecla{u'-', 7}}) {
        QChar k(t.digitada);
        FiltrarTeclaParametro(uf, {}, k);
        EXPECT_EQ(k, QChar(t.fica)) << char(t.digitada);
    }
    EXPECT_STREQ(uf.Legenda, "UF(s)");
    EXPECT_STREQ(TipoParametro(6).Legenda, "Data");
    EXPECT_STREQ(TipoParametro(7).Mascara, "99:99:99;1; ");
}

TEST_F(ParametrosUsuario, SimNaoIdaEVolta)
{
    TFConfigParametroUsuario* form = mostrar(9403);
    ASSERT_TRUE(form->cbxValor->isVisibleTo(form));
    // The row was seeded with the word "Sim", not with 1, so this covers reading the older wording
    // as well as the digit.
    EXPECT_EQ(form->cbxValor->ItemIndex(), 0) << "\"Sim\" shows Sim";
    form->cbxValor->setItemIndex(1);
    // The choice reaches the field at once, before any Post.
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Valor")).AsString(), QStringLiteral("0"));
    // Going back to the first item rewrites the field in the form type 8 uses, so the stored "Sim"
    // becomes "1" after Post.
    form->cbxValor->setItemIndex(0);
    form->dsMestre->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT Valor FROM Parametro WHERE Id = 9403")), QStringLiteral("1"));
    // Type 9 writes S and N where type 8 writes 1 and 0.
    EXPECT_EQ(ValorSimNao(9, true), QStringLiteral("S"));
    EXPECT_EQ(ValorSimNao(9, false), QStringLiteral("N"));
    // "Cancelar" brings back the stored value.
    form->cbxValor->setItemIndex(1);
    form->dsMestre->Cancel();
    // The combo must follow the field back: item 1 had put "0" there, and Cancel restores the
    // posted "1", which is item 0.
    EXPECT_EQ(form->cbxValor->ItemIndex(), 0);
}

TEST_F(ParametrosUsuario, SoParametrosLiberadosNasDuasChaves)
{
    TFConfigParametroUsuario* form = ExibirConfigParametroUsuario();
    EXPECT_EQ(form->dsMestre->RecordCount(), 0) << "opens empty";
    // What "Localizar" lists: the parameter released only at its own level is not there.
    auto lista = KyOpenQuery(Dm().Connection, InstrucaoBusca(EntradaBusca(QStringLiteral("ParametroUsuario")), {}));
    QStringList nomes;
    for (lista->First(); !lista->Eof(); lista->Next())
        nomes << lista->FieldByName("Nome").AsString();
    // This row must be present, or an empty list would let the next check pass without proving
    // anything.
    EXPECT_TRUE(nomes.contains(QStringLiteral("zzInteiro")));
    EXPECT_FALSE(nomes.contains(QStringLiteral("zzOculto")));
}

} // namespace parametrosUsuarioTestes
