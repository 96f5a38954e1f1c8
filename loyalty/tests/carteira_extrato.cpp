// The digital wallet: the statement's running balance of the unspent credits and its totals, the
// reversed items and the inactive cashback credits left out, the wrapped message of a wallet with
// no item, the wallet itself never written, and situations appended with the server's moment.

#include "KyDBClient.h"
#include "uCadCarteiraDigital.h"

#include "fidelidade_apoio.h"

namespace {

using namespace fidelidadeApoio;

class Carteira : public RegrasTeste {
protected:
    void SetUp() override
    {
        RegrasTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eFuncionario) VALUES"
                            " (9740, 'Fisica', 'ZZ CLIENTE', 'ZZ CLIENTE', 0)"));
        Exec(QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (9740, '111.444.777-35')"));
        Exec(QStringLiteral("INSERT INTO CarteiraDigital (Id, Pessoa_Id) VALUES (9741, 9740), (9742, 9740)"));
    }
    // An item of the wallet: its value, moment, use, kind, reversal and, for a cashback, whether
    // its cashback is active (-1: no cashback row).
    static int Item(const char* valor, const char* quando, const char* utilizado, const char* tipo = "Cashback",
                    int estornado = 0, int ativo = 1, int carteira = 9741)
    {
        Exec(QStringLiteral("INSERT INTO CarteiraDigitalItem (CarteiraDigital_Id, Tipo, Referencia_Id, Valor,"
                            " DataHoraRegistro, Utilizado, DataValidade, Estornado) VALUES (:C, :T, 77, :V, :Q, :U,"
                            " DATE_ADD(:Q, INTERVAL 30 DAY), :E)"),
             {{"C", carteira},
              {"T", QString::fromUtf8(tipo)},
              {"V", QLatin1String(valor)},
              {"Q", QLatin1String(quando)},
              {"U", QString::fromUtf8(utilizado)},
              {"E", estornado}});
        const int id = int(C().LastInsertId());
        if (ativo >= 0)
            Exec(QStringLiteral(
                     "INSERT INTO CarteiraDigitalItemCashBack (CarteiraDigitalItem_Id, Ativo) VALUES (:I, :A)"),
                 {{"I", id}, {"A", ativo}});
        return id;
    }
};

TEST_F(Carteira, ExtratoComSaldoCorrente)
{
    // Credited out of order of insertion: the statement follows the moment of the credit.
    Item("2.50", "2030-01-03 10:00:00", "Não", "Bônus", 0, -1);
    Item("10.00", "2030-01-01 10:00:00", "NÃO");
    Item("5.00", "2030-01-02 10:00:00", "Pagamento");
    Item("99.00", "2030-01-02 11:00:00", "Não", "Cashback", 1);
    Item("88.00", "2030-01-02 12:00:00", "Não", "Cashback", 0, 0);
    Item("77.00", "2030-01-02 13:00:00", "Não", "Cashback", 0, -1);
    Item("66.00", "2030-01-02 14:00:00", "Não", "Cashback", 0, 1, 9742);
    TKyClientDataSet extrato;
    const TTotaisCarteira t = GerarExtratoCarteira(C(), 9741, extrato);
    QStringList linhas;
    for (extrato.First(); !extrato.Eof(); extrato.Next())
        linhas << QStringList{extrato.FieldByName(QStringLiteral("Referencia_Tipo")).AsString(),
                              extrato.FieldByName(QStringLiteral("Utilizado")).AsString(),
                              extrato.FieldByName(QStringLiteral("Credito")).DisplayText(),
                              extrato.FieldByName(QStringLiteral("Debito")).DisplayText(),
                              extrato.FieldByName(QStringLiteral("Saldo")).DisplayText()}
                      .join(QLatin1Char('/'));
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("Cashback//10,00/0,00/10,00"),
                                   QStringLiteral("Cashback/Pagamento/5,00/5,00/10,00"),
                                   QStringLiteral("Bônus//2,50/0,00/12,50")}));
    EXPECT_EQ(t.Credito, Currency::fromRaw(175000));
    EXPECT_EQ(t.Debito, Currency(5));
    EXPECT_EQ(t.Disponivel, Currency::fromRaw(125000));

    // A wallet with no item: the wrapped message, the statement kept.
    Exec(QStringLiteral("INSERT INTO CarteiraDigital (Id, Pessoa_Id) VALUES (9743, 9740)"));
    EXPECT_EQ(Erro([&] { GerarExtratoCarteira(C(), 9743, extrato); }),
              QStringLiteral("Erro ao gerar o extrato da carteira digital: Nenhum registro encontrado."));
    EXPECT_EQ(extrato.RecordCount(), 3);
}

TEST_F(Carteira, TelaSoAcrescentaSituacoes)
{
    Item("10.00", "2030-01-01 10:00:00", "Não");
    Mensagens m;
    auto* form = TFBaseAssDB::ClassExibir<TFrmCadCarteiraDigital>(QStringLiteral("CarteiraDigital.Id = 9741"));
    const QString bloqueado = QStringLiteral("Cadastro bloqueado para novo registro ou editar registro. Apensas "
                                             "visualização e alteração de situação!");
    EXPECT_EQ(Erro([&] { form->dsMestre->Edit(); }), bloqueado);
    EXPECT_EQ(Erro([&] { form->dsMestre->Append(); }), bloqueado);
    EXPECT_EQ(Erro([&] { form->dsMestre->Delete(); }), bloqueado);

    form->Assistente->setActivePage(form->pagItens);
    EXPECT_EQ(form->cdsResultado->RecordCount(), 1);
    EXPECT_EQ(form->edtSaldo->Text(), QStringLiteral("10,00"));

    // Two situations of one moment on the workstation: each stamped by the server, the newest by Id
    // the one the search shows.
    form->Assistente->setActivePage(form->pagSituacao);
    TKyZDataSet* s = form->dsSituacao;
    for (const char* situacao : {"Bloqueado", "Normal"}) {
        s->Append();
        s->FieldByName(QStringLiteral("Situacao")).setText(QLatin1String(situacao));
        EXPECT_NE(Erro([&] { s->Post(); }), std::nullopt) << "the note is required";
        s->FieldByName(QStringLiteral("Obs")).setText(QStringLiteral("pedido do cliente"));
        s->Post();
    }
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('/', Situacao, Usuario_Id, DataHoraRegistro IS NOT NULL"
                                   " AND DataHoraRegistro >= NOW() - INTERVAL 1 MINUTE) FROM CarteiraDigitalSituacao"
                                   " ORDER BY Id")),
              QStringLiteral("Bloqueado/9730/1|Normal/9730/1"));
    EXPECT_FALSE(s->FieldByName(QStringLiteral("DataHoraRegistro")).IsNull());
    Erro([&] { s->Edit(); });
    EXPECT_FALSE(s->IsEditing()) << "a stored situation is not edited";
}

} // namespace
