// The titles registry offscreen: opened on one title by the other screens' call, a hand-typed
// title saved without a number taking its id, the invoice's and the contract's titles refused
// before any edit, the differences typed with their sign and cut to cents, a zero refused, a
// paid title's differences refused, "Desativar" before the delete, and the single hand-over of a
// title the finance system refuses listed to the user.

#include "ContasReceber.h"
#include "KyDB.h"
#include "uCadContaReceber.h"
#include "uExibirContaReceber.h"
#include "uServicos.h"

#include "financeiro_apoio.h"

#include <QAction>
#include <QDialog>

namespace financeiro {
namespace {

using kyforms::Processar;

// Prepares one title of each origin, contract, invoice and typed by hand, because the registry
// decides by origin which of them may be edited.
class CadastroTitulos : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Cadastros();
        Exec(QStringLiteral("INSERT INTO TipoDocumento (Id, Descricao, Ativo) VALUES (4, 'DUPLICATA', 1)"));
        contrato = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Aprovado"), 9);
        doContrato = Titulo(contrato, QStringLiteral("2.9-1"), "100.00");
        Exec(QStringLiteral("INSERT INTO Fatura (Numero, Contrato_Id, StatusFatura) VALUES (41, :C, 'Aprovada')"),
             {{"C", contrato}});
        // The invoice's id has to be taken before Titulo runs, since that inserts another row and
        // the last id would no longer be the invoice's.
        const int fatura = kyforms::UltimoId();
        // The title is created for the contract and then tied to the invoice. The refusal expected
        // for it names the invoice, so the invoice takes precedence over the contract.
        daFatura = Titulo(contrato, QStringLiteral("2.41-1"), "80.00");
        Exec(QStringLiteral("UPDATE ContaReceber SET Fatura_Id = :F WHERE Id = :Id"),
             {{"F", fatura}, {"Id", daFatura}});
        Exec(QStringLiteral("INSERT INTO ContaReceber (Numero, DataLancamento, DataVencimento, Valor, Ativo,"
                            " Pessoa_Id_Cliente, TipoDocumento_Id, Seccionamento_Id_Responsavel, Historico) VALUES"
                            " ('A-1', '2026-03-10', '2026-04-10', 60, 1, 20, 4, 1, 'Avulso')"));
        digitado = kyforms::UltimoId();
        // Registers the screen behind the service that Abrir asks for; without it there is nothing
        // to obtain.
        RegistrarCadContaReceber();
    }
    // Opens the registry by the path other screens use, a filter handed to the service, and then
    // looks up the form it showed.
    static TFCadContaReceber* Abrir(int id)
    {
        TServico<IExibirContaReceber>::Obter().Exibir(QStringLiteral("ContaReceber.Id = ") + QString::number(id),
                                                      false);
        auto* f = FindForm<TFCadContaReceber>();
        // An ASSERT would not compile here, since it returns nothing and this function returns the
        // form.
        EXPECT_NE(f, nullptr);
        return f;
    }
    int contrato = 0, doContrato = 0, daFatura = 0, digitado = 0;
};

TEST_F(CadastroTitulos, TituloDigitadoERecusasDosGerados)
{
    TFCadContaReceber* f = Abrir(daFatura);
    // The reference is kept across the next Abrir, so the test relies on the second call reusing
    // the same form and moving its dataset to the other title.
    DataSet& m = *f->dsMestre;
    EXPECT_EQ(m.FieldByName(QStringLiteral("Numero")).AsString(), QStringLiteral("2.41-1"));
    EXPECT_EQ(Erro([&] { m.Edit(); }), QStringLiteral("Conta à receber gerada a partir da fatura 41."));
    f = Abrir(doContrato);
    // The contract's message carries its id, the value Contrato returned, while the invoice's
    // carries the number 41.
    EXPECT_EQ(Erro([&] { m.Edit(); }),
              QStringLiteral("Conta à receber gerada a partir do contrato: %1!").arg(contrato));

    // A new title: the session's section looked up, the client's class read, its id as number.
    m.Append();
    EXPECT_EQ(m.FieldByName(QStringLiteral("Responsavel_Nome")).AsString(), QStringLiteral("MATRIZ"));
    // An unknown client is refused as the text goes into the field, not later at Post, and the
    // record stays in insertion for the next value.
    EXPECT_EQ(Erro([&] { m.FieldByName(QStringLiteral("Cliente_Id")).setText(QStringLiteral("99")); }),
              QStringLiteral("Cliente não cadastrado ou indisponível: 99"));
    m.FieldByName(QStringLiteral("Cliente_Id")).setText(QStringLiteral("20"));
    EXPECT_EQ(m.FieldByName(QStringLiteral("Classificacao_CarenciaDias")).AsInteger(), 3);
    EXPECT_EQ(Erro([&] { m.FieldByName(QStringLiteral("Tipodocumento_Id")).setText(QStringLiteral("7")); }),
              QStringLiteral("Tipo de documento não cadastrado ou indisponível: 7"));
    m.FieldByName(QStringLiteral("Tipodocumento_Id")).setText(QStringLiteral("4"));
    m.FieldByName(QStringLiteral("DataVencimento")).setAsDateTime(TDateTime::fromQDate(QDate(2026, 5, 10)));
    m.FieldByName(QStringLiteral("Valor")).setAsCurrency(moeda("75.00"));
    m.FieldByName(QStringLiteral("Historico")).setAsString(QStringLiteral("Passagens avulsas"));
    m.Post();
    // The id exists only once the row is written, so it is read after Post; the number left blank
    // must then equal it.
    const int novo = m.FieldByName(QStringLiteral("Id")).AsInteger();
    EXPECT_EQ(m.FieldByName(QStringLiteral("Numero")).AsString(), QString::number(novo));
    // Read from the table and not from the form: active and section 1 were stored although the
    // test typed neither.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Numero, ' ', Ativo, ' ', Seccionamento_Id_Responsavel) FROM"
                                   " ContaReceber WHERE Id = :Id"),
                    {{"Id", novo}}),
              QString::number(novo) + QStringLiteral(" 1 1"));
}

TEST_F(CadastroTitulos, DiferencasComSinalECentavosCortados)
{
    TFCadContaReceber* f = Abrir(doContrato);
    f->dsDiferencas->Open();
    DataSet& d = *f->dsDiferencas;
    // The type decides the sign, whatever sign was typed: a discount of 10 is stored as -10 and a
    // surcharge of -10 as 10. "Acr" and "1" show a type chosen by its beginning or by a digit.
    // 12,349 loses its third decimal and becomes -12.34, cut and not rounded.
    const struct {
        const char* tipo;
        const char* valor;
        const char* gravado;
    } casos[] = {{"Desconto", "10", "-10.0000"}, {"Acr", "-10", "10.0000"}, {"1", "12,349", "-12.3400"}};
    for (const auto& c : casos) {
        d.Append();
        d.FieldByName(QStringLiteral("Tipo")).setText(QString::fromUtf8(c.tipo));
        d.FieldByName(QStringLiteral("Valor")).setText(QString::fromUtf8(c.valor));
        d.Post();
    }
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Tipo, ' ', Valor) FROM ContaReceberDiferenca ORDER BY Id")),
              QStringLiteral("Desconto -10.0000|Acréscimo 10.0000|Previdência -12.3400"));
    d.Append();
    d.FieldByName(QStringLiteral("Valor")).setText(QStringLiteral("0,004"));
    // 0,004 cut to cents is zero, and a difference of zero is refused at Post.
    EXPECT_EQ(Erro([&] { d.Post(); }), QStringLiteral("Valor inválido no campo 'Valor da diferença'"));
    // Leaves the refused record, so that the Append below fails for the payment and not for a
    // pending insertion.
    d.Cancel();

    // Paid meanwhile at another workstation: its differences no longer change.
    Exec(QStringLiteral("UPDATE ContaReceber SET ContaRecebimento_Id = 99, DataRecebimento = '2026-04-10' WHERE"
                        " Id = :Id"),
         {{"Id", doContrato}});
    // The form was loaded before the payment was written, so the refusal depends on looking at the
    // database again when the insertion starts.
    EXPECT_EQ(Erro([&] { d.Append(); }), SMsgTituloPago);
}

TEST_F(CadastroTitulos, DesativarExcluirERepasseRecusado)
{
    TFCadContaReceber* f = Abrir(digitado);
    DataSet& m = *f->dsMestre;
    // An active title cannot be deleted; the same call passes further down, after the
    // deactivation.
    EXPECT_EQ(Erro([&] { m.Delete(); }), SMsgTituloAtivo);
    {
        // Answers the question with yes while it is in scope and records its text, so the click
        // does not wait for a user.
        kyforms::Mensagens mensagens(mrYes);
        f->mniDesativarClick();
        EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("Confirma desativar título?")});
    }
    EXPECT_EQ(m.FieldByName(QStringLiteral("Ativo")).Text(), QStringLiteral("Não"));
    // An inactive title is not handed over.
    f->AtualizarContasReceberZARK(QLatin1Char('I'));
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT COUNT(*) FROM Chamada")), QStringLiteral("0"));
    m.Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ContaReceber WHERE Id = :Id"), {{"Id", digitado}}), 0);

    // The contract's title refused by the finance system: listed, and left unmarked.
    ExecFinanceiro(QStringLiteral("INSERT INTO Resposta (Rotina, SeuNumero, Mensagem) VALUES"
                                  " ('proc_cnab400_qbx', '2.9-1', 'Cliente sem CEP')"));
    f = Abrir(doContrato);
    bool lista = false;
    // The handler is set before the trigger because a modal dialog holds the call until it closes.
    // It notes the title and closes the window; if no dialog opens, lista stays false and the test
    // fails.
    whenModal([&lista](QWidget* w) {
        lista = w->windowTitle() == QStringLiteral("Erro ao enviar os títulos ao Zark");
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    f->mniEnviarTituloZark->trigger();
    Processar();
    EXPECT_TRUE(lista);
    // The mark stays at 0, so a title the finance system refused still counts as not sent.
    EXPECT_EQ(Texto(QStringLiteral("SELECT EnviadoZark FROM ContaReceber WHERE Id = :Id"), {{"Id", doContrato}}),
              QStringLiteral("0"));
}

} // namespace
} // namespace financeiro
