// The details of an agent, a collector and a pouch shipment as the movement history shows them:
// the places, the persons and the user who confirmed it; an unknown id finds nothing.

#include "KyDB.h"
#include "RemessaEstoqueAgente.h"
#include "RemessaEstoqueCob.h"
#include "RemessaMalote.h"
#include "uBaseRemessaEstoqueAgente.h"
#include "uConsultaDlg.h"
#include "uRemessaEstoqueCob.h"
#include "uRemessaMalote.h"

#include "estoque_apoio.h"

namespace estoqueTeste {
namespace {

// Runs the details dialog of three kinds of shipment against real confirmations. SetUp creates the
// numbered stock, the test inserts one shipment of each kind with its items and confirms it
// through its operations class, and Detalhes turns the dialog that then opens into one string to
// compare. Confirming comes before the details call because the expected text names the user who
// confirmed, which the inserted rows leave out. Unknown ids are tried last and have to end in an
// error instead of a dialog.
class DetalhesRemessa : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id)"
                            " VALUES (4, 'MAL', 'MALOTE', 'Malote', 10, 3)"));
        // These ranges equal the item ranges inserted in the test, 1 to 50 for the agent and 101
        // to 150 for the collector, and 7 is the pouch number. Changing one side alone leaves a
        // shipment asking for numbers that were not set up here.
        Numeros(kBPR, 1, 50);
        Numeros(kBPR, 101, 150, kMatriz);
        Numeros(4, 7, 7, kMatriz);
    }

    // The rows of the details dialog a call opens, as "field=value" joined by "|".
    static QString Detalhes(const std::function<void()>& Abrir, std::initializer_list<const char*> Campos)
    {
        QString r;
        // The handler is set before Abrir runs, because the dialog is opened inside that call and
        // r is filled from there. If no dialog opens, r stays empty and the comparison fails.
        QuandoAberto<TFConsultaDlg>([&](TFConsultaDlg* d) {
            DataSet& ds = *d->DataSource->DataSet();
            QStringList linhas;
            // The outer loop walks the dialog's rows, so the result follows their order and not
            // that of Campos. A field the dialog lacks adds nothing, which shows up as a missing
            // piece in the compared string.
            for (ds.First(); !ds.Eof(); ds.Next())
                for (const char* c : Campos)
                    if (ds.FieldByName(QStringLiteral("Campo")).AsString() == QString::fromUtf8(c))
                        linhas << QString::fromUtf8(c) + QLatin1Char('=')
                                      + ds.FieldByName(QStringLiteral("Conteudo")).AsString();
            // The title goes in front, so "Remessa" passed to the call gives "Remessa Agência=..."
            // in the expected text.
            r = d->windowTitle() + QLatin1Char(' ') + linhas.join(QLatin1Char('|'));
        });
        Abrir();
        return r;
    }
};

TEST_F(DetalhesRemessa, TresDocumentos)
{
    Exec(QStringLiteral("INSERT INTO RemessaEstoqueAgente (Id, Tipo, Seccionamento_Id, Pessoa_Id_AgenteDestino,"
                        " DataRemessa, HoraRemessa) VALUES (1, 'Remessa', 2, 31, '2030-02-01', '09:00:00')"));
    Exec(QStringLiteral("INSERT INTO RemessaEstoqueAgenteItem (RemessaEstoqueAgente_Id, Produto_Id, NumeroInicial,"
                        " NumeroFinal) VALUES (1, 1, 1, 50)"));
    TOperacoesRemessaAgente(C()).Confirmar(1);
    EXPECT_EQ(Detalhes([] { TFBaseRemessaEstoqueAgente::ClassDetalhesRemessaEstoqueAgente(1, "Remessa", "Agente"); },
                       {"Agência", "Agente destino", "Usuário remessa"}),
              QStringLiteral("Remessa Agência=0002 - AGÊNCIA CENTRO|Agente destino=000031 - UM|"
                             "Usuário remessa=ZZ OPERADOR"));

    Exec(QStringLiteral("INSERT INTO RemessaEstoqueCob (Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                        " Pessoa_Id_Cobrador, DataRemessa, HoraRemessa) VALUES (2, 1, 2, 32, '2030-02-01',"
                        " '09:00:00')"));
    Exec(QStringLiteral("INSERT INTO RemessaEstoqueCobViagem (RemessaEstoqueCob_Id, Viagem_Id) VALUES (2, 7)"));
    Exec(QStringLiteral("INSERT INTO RemessaEstoqueCobItem (RemessaEstoqueCob_Id, Produto_Id, NumeroInicial,"
                        " NumeroFinal) VALUES (2, 1, 101, 150)"));
    TOperacoesRemessaCob(C()).Confirmar(2);
    EXPECT_EQ(Detalhes([] { TFRemessaEstoqueCob::ClassDetalhesRemessaEstoqueCob(2, "Cobrador", QString()); },
                       {"Secc. origem", "Cobrador", "Usuário remessa"}),
              QStringLiteral("Cobrador Secc. origem=0001 - MATRIZ|Cobrador=000032 - DOIS|Usuário remessa=ZZ OPERADOR"));

    // NumeroMalote is text, while the stock number is the integer 7 of product 4; the confirmation
    // below has to match the two.
    Exec(QStringLiteral("INSERT INTO RemessaMalote (Id, TipoEnvio, NumeroMalote, Produto_Id, Seccionamento_Id_Origem,"
                        " Seccionamento_Id_Destino) VALUES (3, 'Correios', '7', 4, 1, 2)"));
    Exec(QStringLiteral("INSERT INTO RemessaMaloteItem (RemessaMalote_Id, Embalagem_Id, Quantidade, NomeRemetente,"
                        " NomeDestinatario) VALUES (3, 1, 1, 'A', 'B')"));
    TOperacoesRemessaMalote(C()).Confirmar(3);
    EXPECT_EQ(Detalhes([] { TFRemessaMalote::ClassDetalhesRemessaMalote(3, "Malote", QString()); },
                       {"Secc. destino", "Usuário remessa"}),
              QStringLiteral("Malote Secc. destino=0002 - AGÊNCIA CENTRO|Usuário remessa=ZZ OPERADOR"));

    // Each class is asked for id 99, which none of the inserts uses. Erro yields the message
    // raised, so a call that returned normally would fail the comparison too.
    for (const auto& abrir : std::initializer_list<std::function<void()>>{
             [] { TFBaseRemessaEstoqueAgente::ClassDetalhesRemessaEstoqueAgente(99, {}, {}); },
             [] { TFRemessaEstoqueCob::ClassDetalhesRemessaEstoqueCob(99, {}, {}); },
             [] { TFRemessaMalote::ClassDetalhesRemessaMalote(99, {}, {}); }})
        EXPECT_EQ(Erro(abrir), QStringLiteral("Nenhum registro encontrado."));
}

} // namespace
} // namespace estoqueTeste
