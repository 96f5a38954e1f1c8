// The demo operator's requisitioned-ticket contracts as a new user finds them: "2026001"'s
// itineraries at the values "Filtrar" prices today, an itinerary added to the pending
// client-discount contract through the dialog, the contract dialog's refusals, and the layouts of
// reports 85 and 98 opened with their parameters.

#include "Contratos.h"
#include "PassagemRequisitada.h"
#include "Requisicoes.h"
#include "uAbridores.h"
#include "uContClienteDesconto.h"
#include "uContPassagemRequisitada.h"
#include "uContratos.h"
#include "uItinerarioDlg.h"

#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "RsDados.h"
#include "RsLayout.h"

#include "financeiro_apoio.h"

namespace financeiro {
namespace {

using kyforms::Processar;

// Runs the screens and dialogs over the loaded demo data, so the expected amounts are those of its
// contracts and fares. The base calls PrepararBanco first, which puts the demo in place of the
// bare seeds, and Cadastros is not called because the demo brings its own company and clients.
// Dialogs are answered by a handler registered before the action that opens them, and the results
// are compared with the fare functions, the tables or fixed amounts.
class DemoPassagem : public FinanceiroTeste {
protected:
    void PrepararBanco() override { KyTestDb::instance().loadDemo(); }
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        // The first test asks for the screen's opener by name, so the registration has to come
        // before it.
        RegistrarContratos();
        kyforms::Direito("actAlterarValorItinerarioPassagem", true);
    }
    // Contar hands back the number the query selects, here the Id. The type is part of the
    // condition so that a contract of another type with the same number is not taken.
    static int Demo2026001()
    {
        return Contar(QStringLiteral("SELECT Id FROM Contrato WHERE TipoContrato = 'Passagem Requisitada'"
                                     " AND Numero = 2026001"));
    }
    // The dialog's stops typed and "Filtrar" pressed.
    static void Filtrar(TFItinerarioDlg& d, const char* origem, const char* destino)
    {
        // Each code is validated before the search, which completes a short one such as "10" and
        // fills what depends on it; the origin goes first, as in the dialog.
        d.edtOrigem_Codigo->setText(QString::fromLatin1(origem));
        d.edtOrigem_Codigo->Validate();
        d.edtDestino_Codigo->setText(QString::fromLatin1(destino));
        d.edtDestino_Codigo->Validate();
        d.btnFiltrarClick();
    }
    // Gives one "line vehicle total" text per row, in the data set's order. It moves the cursor
    // and leaves it on the first row, so a caller that wants another has to select it afterwards.
    static QString Linhas(TKyClientDataSet& l)
    {
        QStringList r;
        for (l.First(); !l.Eof(); l.Next())
            r << l.FieldByName(QStringLiteral("Linha_Codigo")).AsString() + QLatin1Char(' ')
                     + l.FieldByName(QStringLiteral("TipoVeiculo_Descricao")).AsString() + QLatin1Char(' ')
                     + l.FieldByName(QStringLiteral("Total")).AsCurrency().toString();
        l.First();
        return r.join(QLatin1Char('|'));
    }
};

TEST_F(DemoPassagem, ItinerariosDoContratoNosPrecosDeHoje)
{
    // Checked before the call on the next line, because calling an opener that was not found would
    // end the run instead of failing this test.
    ASSERT_TRUE(Abridor(QStringLiteral("ExibirContPassagemRequisitada")));
    Abridor(QStringLiteral("ExibirContPassagemRequisitada"))();
    auto* f = FindForm<TFContPassagemRequisitada>();
    ASSERT_NE(f, nullptr);
    f->Filtrar(f->dsMestre, QStringLiteral("Contrato.Id = ") + QString::number(Demo2026001()));
    ASSERT_EQ(f->dsMestre->RecordCount(), 1);
    f->Assistente->setActivePage(f->pagItinerario);
    EXPECT_EQ(f->Itens.dsUF->RecordCount(), 2);
    // Each stored value is what the fare engine gives its line and vehicle type today.
    DataSet& it = *f->Itens.dsItinerario;
    ASSERT_EQ(it.RecordCount(), 3);
    for (it.First(); !it.Eof(); it.Next()) {
        // The row stores Ids while the fare functions take codes, so each of the four stops is
        // translated first.
        const auto codigo = [&](const char* campo) {
            return Texto(QStringLiteral("SELECT Codigo FROM Seccionamento WHERE Id = :Id"),
                         {{"Id", it.FieldByName(QLatin1String(campo)).AsInteger()}});
        };
        const TSecoesItinerario s{codigo("SeccInicial_Id"), codigo("SeccEmbarque_Id"), codigo("SeccFinal_Id"),
                                  codigo("SeccDesembarque_Id")};
        Currency preco;
        // Prices are asked for the day the test runs and matched by vehicle type alone; with
        // several matches the last one counts. Without a match the price keeps its initial value
        // and the comparison with the stored one fails.
        for (const TLinhaItinerario& l : PrecificarItinerario(C(), s, CandidatosItinerario(C(), s), TDateTime::today()))
            if (l.TipoVeiculo_Id == it.FieldByName(QStringLiteral("TipoVeiculo_Id")).AsInteger())
                preco = l.Total;
        EXPECT_EQ(it.FieldByName(QStringLiteral("Valor")).AsCurrency(), preco) << s.Origem.toStdString();
    }
    // Approved: nothing is added to it.
    EXPECT_EQ(Erro([&] { f->Itens.NovoItinerario(); }), QStringLiteral("Este registro já foi confirmado."));
}

TEST_F(DemoPassagem, NovoItinerarioPeloDialogo)
{
    TFContClienteDesconto* f = ExibirContClienteDesconto();
    f->Filtrar(f->dsMestre, QStringLiteral("Contrato.TipoContrato = 'Cliente com desconto' AND Contrato.Numero = 1"));
    ASSERT_EQ(f->dsMestre->RecordCount(), 1);
    f->Assistente->setActivePage(f->pagItinerarios);
    QString linhas;
    // The handler fills the text declared above it while the click further down is still running,
    // so the rows can be compared after the dialog is gone.
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFItinerarioDlg*>(w);
        ASSERT_NE(d, nullptr);
        Filtrar(*d, "10", "17");
        linhas = Linhas(*d->cdsLinhas);
        // Linhas went back to the first row, so the second one, LEITO at 195.95, is selected on
        // purpose: the value checked below proves that the current row was taken, not simply the
        // first.
        d->cdsLinhas->Last();
        d->setModalResult(mrOk);
        Processar();
        closeIfOpen(*d);
    });
    // The dialog's row is posted and the navigator's own insert stopped.
    EXPECT_EQ(Erro([&] { f->Itens.navItinerario->Button(nbsInsert)->Click(); }), QStringLiteral("(abort)"));
    // The boarding fee shows, but is no part of the value.
    EXPECT_EQ(linhas, QStringLiteral("00100 EXEC 141.95|00100 LEITO 195.95"));
    DataSet& it = *f->Itens.dsItinerario;
    // The new itinerary is read at the end of the list: the quantity defaults to 1 and the value
    // is that of the selected row.
    it.Last();
    EXPECT_EQ(it.FieldByName(QStringLiteral("SeccInicial_Nome")).AsString() + QLatin1Char('>')
                  + it.FieldByName(QStringLiteral("SeccDesembarque_Nome")).AsString() + QLatin1Char(' ')
                  + it.FieldByName(QStringLiteral("Quantidade")).AsString() + QLatin1Char(' ')
                  + it.FieldByName(QStringLiteral("Valor")).AsCurrency().toString(),
              QStringLiteral("RODOVIÁRIA DE PONTA GROSSA>RODOVIÁRIA DE FLORIANÓPOLIS 1 195.95"));
    // Counted in the table and not in the data set, so only rows that were really stored are
    // included.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PassagemRequisitadaItinerario WHERE Contrato_Id = :C"
                                    " AND Parcial = 0"),
                     {{"C", f->ContratoAtual()}}),
              2);
}

// Puts several attempts to the contract dialog's closing check and compares its message; an empty
// text means the attempt was accepted.
TEST_F(DemoPassagem, DialogoDoContratoRecusaQuantidadeSaldoEEstados)
{
    const int contrato = Demo2026001();
    const auto executar = [&](const char* origem, const char* destino, const char* quantidade) {
        QString erro;
        whenModal([&](QWidget* w) {
            auto* d = qobject_cast<TFItinerarioContratoDlg*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->edtQuantidade->Text(), QStringLiteral("1"));
            Filtrar(*d, origem, destino);
            d->edtQuantidade->setText(QString::fromLatin1(quantidade));
            bool fecha = true;
            // The check is called directly with the result already set to OK, as if the dialog
            // were being confirmed. No message becomes an empty text, which is how an accepted
            // quantity is recognised.
            erro = Erro([&] {
                       d->setModalResult(mrOk);
                       d->FormCloseQuery(fecha);
                   }).value_or(QString());
            // Whatever the check answered, the window leaves as cancelled, so an accepted attempt
            // does not carry over into the next one.
            d->setModalResult(mrCancel);
            Processar();
            closeIfOpen(*d);
        });
        TItinerario it;
        int q = 0;
        ExecutarItinerarioContratoDlg(contrato, it, q);
        return erro;
    };
    // Zero tickets cost nothing and would fit the balance, so this case can only be stopped by the
    // check on the quantity itself.
    EXPECT_EQ(executar("10", "17", "0"), QStringLiteral("Valor inválido no campo 'Quantidade'"));
    // 15000.00 holds 10739.00 of itineraries: 32 tickets at the fare of 135.90 do not fit, 31 do.
    EXPECT_EQ(executar("10", "17", "32"), QStringLiteral("Saldo insuficiente."));
    // The room left is 15000.00 - 10739.00 = 4261.00. 32 × 135.90 = 4348.80 exceeds it, while 31 ×
    // 135.90 = 4212.90 stays below.
    EXPECT_EQ(executar("10", "17", "31"), QString());
    // Stop 17 is in Florianópolis, so without SC the destination falls outside the contract's
    // states. Two tickets, 271.80, fit the balance, which leaves the state as the only reason to
    // refuse.
    Exec(QStringLiteral("DELETE FROM PassagemRequisitadaUF WHERE Contrato_Id = :C AND UF_Id = (SELECT Id FROM UF"
                        " WHERE Sigla = 'SC')"),
         {{"C", contrato}});
    EXPECT_EQ(executar("10", "17", "2"),
              QStringLiteral("Os seccionamentos devem ser desta(s) unidade(s) federativa(s): PR."));
}

// Opens the stored queries without the print dialog, so what is tested is the SQL and the
// parameter name it expects.
TEST_F(DemoPassagem, RelatoriosLeemOContrato)
{
    const TRsLayout andamento = RsLerLayout(C(), 85);
    EXPECT_EQ(andamento.Titulo, QStringLiteral("Contratos em andamento"));
    EXPECT_GE(RsAbrirConsulta(C(), andamento.SQL, Params(), false)->RecordCount(), 1);
    const TRsLayout saldo = RsLerLayout(C(), 98);
    Params p;
    p.Add(QStringLiteral("Contrato_Id")).setAsInteger(Demo2026001());
    const auto q = RsAbrirConsulta(C(), saldo.SQL, p, false);
    // The balance is read from the current row, so a query with no row or several has to stop the
    // test here.
    ASSERT_EQ(q->RecordCount(), 1);
    // The itineraries' 10739.00 less the requisitioned ALPs' 602.60 (the confirmed requisition's
    // 290.00 is billed by its ALPs).
    EXPECT_EQ(q->FieldByName(QStringLiteral("Saldo")).AsCurrency(), SaldoRestanteContrato(C(), Demo2026001()));
    // 10739.00 - 602.60 = 10136.40; taking off the 290.00 as well would give 9846.40. The fixed
    // amount is needed besides the comparison above, which would still pass if the query and the
    // function were wrong in the same way.
    EXPECT_EQ(q->FieldByName(QStringLiteral("Saldo")).AsCurrency(), moeda("10136.40"));
}

} // namespace
} // namespace financeiro
