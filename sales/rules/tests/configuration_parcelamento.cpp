// The instalment exceptions: the required fields and the parameters' limits at and above them, the
// expiry reckoned from the server's moment at every save and the minutes shown back, and the
// freeze once a sale used the exception.

#include "Configuracoes.h"
#include "KyStdCtrls.h"
#include "uCadVendaParcelamentoExcecao.h"

#include "escopos_apoio.h"

namespace {

using namespace escoposApoio;

class Parcelamento : public RegrasTeste {
protected:
    void SetUp() override
    {
        RegrasTeste::SetUp();
        // Limits of 5 sales, 10 instalments and 120 minutes, in place before a test opens the
        // form, whose minutes edit takes its maximum from them.
        Exec(QStringLiteral(
            "INSERT INTO Parametro (Nome, Valor) VALUES ('QtdMaxVendaParcelamentoExcecao', '5'),"
            " ('QtdMaxParcVendaParcelamentoExcecao', '10'), ('TempoMaxMinVendaParcelamentoExcecao', '120')"));
    }
    void TearDown() override
    {
        // The tests may have fixed the session's clock; it is set running again before the common
        // clean-up uses the connection.
        Exec(QStringLiteral("SET TIMESTAMP = DEFAULT"));
        RegrasTeste::TearDown();
    }

    // A new exception of the agency typed and saved with the minutes; its error.
    static std::optional<QString> Salvar(TFCadVendaParcelamentoExcecao* form, const char* agencia, const char* vendas,
                                         const char* parcelas, int minutos)
    {
        TKyZDataSet* m = form->dsMestre;
        const auto erro = Erro([&] {
            // Serves a row just appended as well as one only being shown.
            m->EnsureEditing();
            m->FieldByName(QStringLiteral("Seccionamento_Codigo")).setText(QLatin1String(agencia));
            m->FieldByName(QStringLiteral("QtdMaxVendas")).setText(QLatin1String(vendas));
            m->FieldByName(QStringLiteral("QtdMaxParcelas")).setText(QLatin1String(parcelas));
            // The minutes are typed in an edit of their own, not in a dataset field; the save
            // turns them into the expiry moment.
            form->edtExpiracao->setValue(minutos);
            m->Post();
        });
        // Only a refused save leaves something to cancel; the next case can then append from a
        // clean state.
        if (erro && m->IsEditing())
            m->Cancel();
        return erro;
    }
};

TEST_F(Parcelamento, LimitesDosParametros)
{
    TFCadVendaParcelamentoExcecao* form = ExibirCadVendaParcelamentoExcecao();
    EXPECT_EQ(form->edtExpiracao->MaxValue(), 120);
    struct Caso {
        const char* agencia;
        const char* vendas;
        const char* parcelas;
        int minutos;
        QString erro;
    };
    const QString branco = QStringLiteral("O campo '%1' não pode ficar em branco.");
    // Each case corrects the fault of an earlier one, which also shows the order of the checks:
    // agency, sales, instalments, expiry. The limits themselves are allowed, as 6 sales are
    // refused and 5 accepted, 11 instalments refused and 10 accepted. Zero minutes count as a
    // blank field.
    const Caso casos[] = {
        {"", "1", "1", 10, branco.arg(QStringLiteral("Cód. Seccionamento"))},
        {"9734", "", "1", 10, branco.arg(QStringLiteral("Quantidade Máx. Vendas"))},
        {"9734", "6", "1", 10, QStringLiteral("A quantidade máxima de vendas permitidas não deve ultrapassar 5.")},
        {"9734", "5", "", 10, branco.arg(QStringLiteral("Quantidade Máx. Parcelas"))},
        {"9734", "5", "11", 10, QStringLiteral("A quantidade máxima de parcelas não deve ultrapassar 10.")},
        {"9734", "5", "10", 0, branco.arg(QStringLiteral("Expiração"))},
        {"9734", "5", "10", 10, QString()},
    };
    for (const Caso& c : casos) {
        form->dsMestre->Append();
        EXPECT_EQ(Salvar(form, c.agencia, c.vendas, c.parcelas, c.minutos).value_or(QString()), c.erro)
            << c.vendas << "/" << c.parcelas << "/" << c.minutos;
    }
    // The query has no filter, so it also proves that the refused cases saved nothing. The user
    // and the active flag were not typed; the save filled them in.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Seccionamento_Id, '/', QtdMaxVendas, '/', QtdMaxParcelas, '/',"
                                   " Usuarios_Id, '/', Ativo) FROM VendaParcelamentoExcecao")),
              QStringLiteral("9734/5/10/9730/1"));
}

// Registered at 10:00 for 30 minutes; edited at 10:20 without touching the minutes, it ends at
// 10:50 and shows 50 minutes when read again.
TEST_F(Parcelamento, ExpiracaoPeloServidor)
{
    // Fixes NOW() for this database session only, so the form has to save through the same
    // connection for the times below to hold.
    Exec(QStringLiteral("SET TIMESTAMP = UNIX_TIMESTAMP('2030-03-04 10:00:00')"));
    TFCadVendaParcelamentoExcecao* form = ExibirCadVendaParcelamentoExcecao();
    form->dsMestre->Append();
    ASSERT_EQ(Salvar(form, "9734", "2", "3", 30), std::nullopt);
    const QString expiracao =
        QStringLiteral("SELECT CONCAT(DataHoraRegistro, ' ', DataExpiracao) FROM VendaParcelamentoExcecao");
    EXPECT_EQ(Texto(expiracao), QStringLiteral("2030-03-04 10:00:00 2030-03-04 10:30:00"));
    EXPECT_EQ(form->edtExpiracao->Value(), 30);

    Exec(QStringLiteral("SET TIMESTAMP = UNIX_TIMESTAMP('2030-03-04 10:20:00')"));
    form->dsMestre->Edit();
    form->dsMestre->FieldByName(QStringLiteral("QtdMaxParcelas")).setText(QStringLiteral("4"));
    form->dsMestre->Post();
    // The registration moment stays, while the expiry is reckoned again from the clock at the
    // save: 10:20 plus the 30 minutes still in the edit.
    EXPECT_EQ(Texto(expiracao), QStringLiteral("2030-03-04 10:00:00 2030-03-04 10:50:00"));
    const int id = Contar(QStringLiteral("SELECT Id FROM VendaParcelamentoExcecao"));
    // Filtering reads the row again and the edit with it. The minutes run from registration to
    // expiry, 10:00 to 10:50, not from the current 10:20, which would give 30.
    form->Filtrar(form->dsMestre, QStringLiteral("VendaParcelamentoExcecao.Id = ") + QString::number(id));
    EXPECT_EQ(form->edtExpiracao->Value(), 50);
}

// A sale blocks the exception at three points: entering edit, deleting, and the save itself.
TEST_F(Parcelamento, UsadaPorVendaFica)
{
    Exec(QStringLiteral("INSERT INTO VendaParcelamentoExcecao (Seccionamento_Id, DataExpiracao, QtdMaxVendas,"
                        " QtdMaxParcelas) VALUES (9734, TIMESTAMPADD(MINUTE, 30, NOW()), 2, 3)"));
    const int id = int(C().LastInsertId());
    Exec(QStringLiteral("INSERT INTO VendaParcelamentoExcecaoItem (VendaParcelamentoExcecao_Id) VALUES (:Id)"),
         {{"Id", id}});
    auto* form = TFBaseAssDB::ClassExibir<TFCadVendaParcelamentoExcecao>(
        QStringLiteral("VendaParcelamentoExcecao.Id = ") + QString::number(id));
    // The refusal comes on entering edit, before anything can be typed.
    EXPECT_EQ(Erro([&] { form->dsMestre->Edit(); }), SMsgExcecaoVendaEditar);
    EXPECT_EQ(Erro([&] { form->dsMestre->Delete(); }), SMsgExcecaoVendaExcluir);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VendaParcelamentoExcecao")), 1);
    // The check inside the write: a sale recorded while the row was in edit still refuses the save.
    Exec(QStringLiteral("DELETE FROM VendaParcelamentoExcecaoItem"));
    // Edit opens only because the sale was just removed. The new one arrives after that first
    // check, so only the check made at the save can catch it.
    form->dsMestre->Edit();
    Exec(QStringLiteral("INSERT INTO VendaParcelamentoExcecaoItem (VendaParcelamentoExcecao_Id) VALUES (:Id)"),
         {{"Id", id}});
    form->edtExpiracao->setValue(15);
    EXPECT_EQ(Erro([&] { form->dsMestre->Post(); }), SMsgExcecaoVendaEditar);
    // The refused save left the row in edit; it is cancelled before the table is read.
    form->dsMestre->Cancel();
    EXPECT_EQ(Contar(QStringLiteral("SELECT QtdMaxVendas FROM VendaParcelamentoExcecao")), 2);
}

} // namespace
