// The ALP screens offscreen with scripted answers and the finance system's stand-in: the query of
// vouchers to invoice (a refunded voucher never listed, one on a pending invoice neither invoiced
// nor refused, the filters, an empty period), its "Gerar fatura" refusals and the invoice it opens
// with the credit offered; the invoicing screen's panel, a voucher added twice, the credit taken
// off, approval handing the titles over only after the commit, a title's differences changed in
// the titles registry opened on that title, and the contract typed on a new invoice looked up
// among the requisitioned-ticket contracts only.

#include "uAlpRequisitadaFaturamento.h"
#include "uCadContaReceber.h"
#include "uConsAlpRequisitadaFat.h"
#include "uConsFaturaDlg.h"

#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"

#include "alp_apoio.h"

namespace financeiro {
namespace {

class AlpTelas : public AlpTeste {
protected:
    void SetUp() override
    {
        AlpTeste::SetUp();
        for (const char* a : {"actAprovarFatura", "actCancelarFatura", "actVoltarPendenteFatura"})
            kyforms::Direito(a, true);
        comum = Alp(requisicao, 501);
        Devolver(Emitida(Linha(comum, "100.00", "2.00", "3.00", 2), "0000000011", "ANA"), "20.00", "0");
        idoso = Alp(requisicao, 502, 1);
        Linha(idoso, "80.00", "0", "0", 1);
        devolvida = Alp(requisicao, 503);
        Linha(devolvida, "10.00", "0", "0", 1);
        Exec(QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id, DataOperacao) VALUES (:A, '2026-03-13')"),
             {{"A", devolvida}});
        pendente = Alp(requisicao, 504);
        Linha(pendente, "50.00", "0", "0", 1);
        FaturaAlp({pendente});
        aprovada = Alp(requisicao, 505);
        Linha(aprovada, "60.00", "0", "0", 1);
        Exec(QStringLiteral("UPDATE Fatura SET StatusFatura = 'Aprovada' WHERE Id = :F"),
             {{"F", FaturaAlp({aprovada})}});
    }
    static TFConsAlpRequisitadaFat* Consulta()
    {
        TFConsAlpRequisitadaFat* c = AbrirConsAlpRequisitadaFat();
        c->edtDataInicial->setDate(TDateTime::fromQDate(QDate(2026, 3, 1)));
        c->edtDataFinal->setDate(TDateTime::fromQDate(QDate(2026, 3, 31)));
        return c;
    }
    static QString Numeros(TKyClientDataSet& l)
    {
        QStringList r;
        for (l.First(); !l.Eof(); l.Next())
            r << l.FieldByName(QStringLiteral("Alp_Numero")).AsString()
                     + (l.FieldByName(QStringLiteral("FaturadaPorAlp")).AsBoolean() ? QStringLiteral("F") : QString());
        return r.join(QLatin1Char('|'));
    }
    static void MarcarNumeros(TKyClientDataSet& l, const QStringList& numeros)
    {
        for (l.First(); !l.Eof(); l.Next()) {
            l.Edit();
            l.FieldByName(QStringLiteral("Selecao"))
                .setAsBoolean(numeros.contains(l.FieldByName(QStringLiteral("Alp_Numero")).AsString()));
            l.Post();
        }
    }

    int comum = 0;
    int idoso = 0;
    int devolvida = 0;
    int pendente = 0;
    int aprovada = 0;
};

TEST_F(AlpTelas, ConsultaFiltraEGeraAFatura)
{
    TFConsAlpRequisitadaFat* c = Consulta();
    TKyClientDataSet& l = *c->cdsLista;
    c->Consultar();
    EXPECT_EQ(Numeros(l), QStringLiteral("501|502|504|505F")) << "the refunded 503 is never listed";
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("Total em ALPs: R$ 360,00"));
    c->cbxFiltroExtra->setText(QStringLiteral("Faturadas"));
    c->Consultar();
    EXPECT_EQ(Numeros(l), QStringLiteral("505F"));
    c->cbxFiltroExtra->setText(QStringLiteral("A faturar"));
    c->Consultar();
    EXPECT_EQ(Numeros(l), QStringLiteral("501|502|504")) << "a pending invoice does not count";
    c->cbxTipoCliente->setText(QStringLiteral("Público"));
    c->Consultar();
    EXPECT_EQ(Numeros(l), QString());
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("-"));
    c->cbxTipoCliente->setText(QStringLiteral("Não público"));
    c->cbxFiltroExtra->setText(QStringLiteral("Todas"));
    c->Consultar();

    EXPECT_EQ(Erro([&] { c->btnGerarFaturaClick(); }), SMsgSelecioneAlp);
    MarcarNumeros(l, {QStringLiteral("501"), QStringLiteral("505")});
    EXPECT_EQ(Erro([&] { c->btnGerarFaturaClick(); }), QStringLiteral("Alp Nº 505 já faturada."));
    // A voucher of another contract in the list.
    const int outro = ContratoFat(STipoPassagemRequisitada, 701);
    Linha(Alp(Requisicao(outro, 0, "0", 1), 601), "10.00", "0", "0", 1);
    c->Consultar();
    MarcarNumeros(l, {QStringLiteral("501"), QStringLiteral("601")});
    EXPECT_EQ(Erro([&] { c->btnGerarFaturaClick(); }), SMsgAlpContratosDiferentes);

    // 501 and the pending invoice's 504 go on a new invoice with the client's credit offered.
    MarcarNumeros(l, {QStringLiteral("501"), QStringLiteral("504")});
    const int antes = Contar(QStringLiteral("SELECT MAX(Id) FROM Fatura"));
    c->btnGerarFaturaClick();
    const int nova = Contar(QStringLiteral("SELECT MAX(Id) FROM Fatura"));
    ASSERT_GT(nova, antes);
    TFAlpRequisitadaFaturamento* f = FindForm<TFAlpRequisitadaFaturamento>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FaturaAtual(), nova);
    EXPECT_EQ(f->Assistente->activePage(), f->pagItens);
    ASSERT_EQ(f->Creditos.size(), 1);
    EXPECT_EQ(f->edtCredito->AsCurrency(), moeda("20.00"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT ValorTotal FROM Fatura WHERE Id = :F"), {{"F", nova}}), moeda("240.00"))
        << "210 + 50 − 20";
}

TEST_F(AlpTelas, FaturamentoPainelCreditoEAprovacao)
{
    const int fatura = FaturaAlp({comum});
    TituloFat(fatura, "210.00");
    kyforms::Mensagens mensagens(mrYes);
    TFAlpRequisitadaFaturamento* f = AbrirAlpRequisitadaFaturamento(QString::number(fatura));
    ASSERT_EQ(f->FaturaAtual(), fatura);
    ASSERT_EQ(f->Creditos.size(), 1) << "offered on opening";
    f->Assistente->setActivePage(f->pagItens);
    EXPECT_EQ(f->edtSubTotal->AsCurrency(), moeda("210.00"));
    EXPECT_EQ(f->edtTaxaEmbarque->AsCurrency(), moeda("6.00"));
    EXPECT_EQ(f->edtSeguro->AsCurrency(), moeda("4.00"));
    EXPECT_EQ(f->edtTotalFatura->AsCurrency(), moeda("190.00"));
    EXPECT_TRUE(f->btnExcluirCredito->isEnabled());

    EXPECT_EQ(Erro([&] { f->IncluirAlp(comum); }), SMsgAlpJaInclusa);
    f->IncluirAlp(idoso);
    EXPECT_EQ(f->edtTotalFatura->AsCurrency(), moeda("230.00")) << "the elderly voucher at half fare";

    // The credit taken off: the total without it, and titles that no longer add up.
    f->ExcluirCredito(false);
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_EQ(mensagens.textos.last(),
              QStringLiteral("Deseja excluir o valor do crédito aplicado ao total da fatura agora?"));
    EXPECT_EQ(f->edtTotalFatura->AsCurrency(), moeda("250.00"));
    EXPECT_FALSE(f->btnExcluirCredito->isEnabled());
    EXPECT_EQ(Erro([&] { f->mniAprovarFaturaClick(); }), SMsgTotalParcelasFatura);
    EXPECT_EQ(Situacao(fatura), SFaturaPendente);

    Exec(QStringLiteral("UPDATE ContaReceber SET Valor = 250 WHERE Fatura_Id = :F"), {{"F", fatura}});
    f->mniAprovarFaturaClick();
    EXPECT_EQ(mensagens.textos.last(), QStringLiteral("Confirma a aprovação desta fatura?"));
    EXPECT_EQ(Situacao(fatura), SFaturaAprovada);
    EXPECT_EQ(Ativos(fatura), QStringLiteral("1"));
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT Operacao FROM Chamada")), QStringLiteral("I"))
        << "the title handed over once the approval committed";
    EXPECT_EQ(Erro([&] { f->IncluirAlp(pendente); }), SMsgFaturaJaConfirmada);
    EXPECT_EQ(Erro([&] {
                  f->mniVoltarPendenteClick();
                  f->mniVoltarPendenteClick();
              }),
              SMsgFaturaAindaPendente);
}

TEST_F(AlpTelas, AcrescimosDoTituloNoCadastroDoTitulo)
{
    const int fatura = FaturaAlp({comum});
    TituloFat(fatura, "210.00");
    RegistrarCadContaReceber();
    kyforms::Mensagens mensagens(mrYes);
    TFAlpRequisitadaFaturamento* f = AbrirAlpRequisitadaFaturamento(QString::number(fatura));
    f->Assistente->setActivePage(f->pagTitulos);
    ASSERT_TRUE(f->dsTitulos->Active() && !f->dsTitulos->IsEmpty());
    const int titulo = f->dsTitulos->FieldByName(QStringLiteral("Id")).AsInteger();
    f->btnDiferencaTituloClick();
    auto* cadastro = FindForm<TFCadContaReceber>();
    ASSERT_NE(cadastro, nullptr);
    EXPECT_EQ(cadastro->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(), titulo)
        << "the registry opens on the invoice's title";
}

// A pending invoice deleted takes its vouchers, titles and the titles' differences with it and
// frees the credits it held, in one transaction; an approved one is refused before anything goes.
TEST_F(AlpTelas, DeletingAnInvoiceTakesItsVouchersTitlesAndDifferencesAndFreesItsCredits)
{
    const int fatura = FaturaAlp({comum, idoso});
    const int titulo = TituloFat(fatura, "210.00");
    Exec(QStringLiteral("INSERT INTO ContaReceberDiferenca (ContaReceber_Id, Valor) VALUES (:T, 5)"), {{"T", titulo}});
    Exec(QStringLiteral("INSERT INTO RequisitadaFaturaCredito (Fatura_Id, Valor, MVDQA50_Id) VALUES (:F, 20, 990001)"),
         {{"F", fatura}});
    const auto contar = [](const char* sql, int id) {
        return KyScalar(C(), QString::fromLatin1(sql), {{"Id", id}}).toInt();
    };
    kyforms::Mensagens mensagens(mrYes);
    TFAlpRequisitadaFaturamento* f = AbrirAlpRequisitadaFaturamento(QString::number(fatura));
    ASSERT_EQ(f->FaturaAtual(), fatura);
    f->dsMestre->Delete();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Fatura WHERE Id = :Id", fatura), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RequisitadaFaturaItem WHERE RequisitadaFatura_Id = :Id", fatura), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM ContaReceber WHERE Fatura_Id = :Id", fatura), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM ContaReceberDiferenca WHERE ContaReceber_Id = :Id", titulo), 0);
    EXPECT_EQ(
        contar("SELECT COUNT(*) FROM RequisitadaFaturaCredito WHERE MVDQA50_Id = :Id AND Fatura_Id IS NULL", 990001), 1)
        << "the credit kept, freed";

    const int confirmada =
        KyScalar(C(), QStringLiteral("SELECT MAX(Id) FROM Fatura WHERE StatusFatura = 'Aprovada'")).toInt();
    TFAlpRequisitadaFaturamento* g = AbrirAlpRequisitadaFaturamento(QString::number(confirmada));
    ASSERT_EQ(g->FaturaAtual(), confirmada);
    EXPECT_EQ(Erro([&] { g->dsMestre->Delete(); }), SMsgFaturaJaConfirmada);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RequisitadaFaturaItem WHERE RequisitadaFatura_Id = :Id", confirmada), 1);
}

// A contract number typed on the query screens fills the contract's block; a number of contracts of
// two types gives the invoice query the first; an unknown number is refused with the number.
TEST_F(AlpTelas, ATypedContractNumberFillsTheBlockAndOfSeveralTheFirst)
{
    const int primeiro = Contrato(STipoTerceiros, SContratoAprovado, 800);
    Contrato(STipoPassagemRequisitada, SContratoAprovado, 800);
    const int unico = Contrato(STipoPassagemRequisitada, SContratoAprovado, 801);
    const auto digitar = [](TKyComboEdit* e, const char* numero) {
        e->setText(QLatin1String(numero));
        return Erro([&] { e->Validate(); });
    };

    TFConsAlpRequisitadaFat* c = AbrirConsAlpRequisitadaFat();
    EXPECT_EQ(digitar(c->edtContrato_Numero, "801"), std::nullopt);
    EXPECT_EQ(c->edtContrato_Id->Text() + u'|' + c->edtContrato_Cliente_Id->Text(),
              QStringLiteral("%1|%2").arg(unico).arg(kCliente));
    EXPECT_EQ(digitar(c->edtContrato_Numero, "802"), QStringLiteral("Contrato não cadastrado ou não disponível: 802"));
    EXPECT_EQ(c->edtContrato_Id->Text() + c->edtContrato_Cliente_Id->Text(), QString());

    TFConsFaturaDlg* f = ExibirConsFaturaDlg();
    EXPECT_EQ(digitar(f->edtContrato_Numero, "800"), std::nullopt);
    EXPECT_EQ(f->edtContrato_Id->Text(), QString::number(primeiro)) << "several: the first";
}

TEST_F(AlpTelas, ContratoDigitadoSoDePassagemRequisitada)
{
    ContratoFat(STipoTerceiros, 702);
    Exec(QStringLiteral("UPDATE Contrato SET TaxaAgenciamento = 12.5 WHERE Id = :C"), {{"C", contrato}});
    kyforms::Mensagens mensagens(mrYes);
    TFAlpRequisitadaFaturamento* f = AbrirAlpRequisitadaFaturamento();
    f->dsMestre->Append();
    Field& numero = f->dsMestre->FieldByName(QStringLiteral("Contrato_Numero"));
    EXPECT_EQ(Erro([&] { numero.setText(QStringLiteral("702")); }),
              QStringLiteral("Contrato não cadastrado ou não disponível: 702"))
        << "a service contract is not invoiced by ALP";
    numero.setText(QStringLiteral("700"));
    const auto campo = [f](const char* nome) { return f->dsMestre->FieldByName(QLatin1String(nome)).AsString(); };
    EXPECT_EQ(campo("Contrato_Id"), QString::number(contrato));
    EXPECT_EQ(campo("Contrato_Cliente_Id"), QString::number(kCliente));
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Contrato_TaxaAgenciamento")).AsCurrency(), moeda("12.50"));
    EXPECT_EQ(campo("PlanoPagto_Id"), QStringLiteral("2")) << "the contract's plan taken";
    numero.setText(QString());
    for (const char* nome : {"Contrato_Id", "Contrato_Cliente_Id", "Contrato_TaxaAgenciamento", "PlanoPagto_Id"})
        EXPECT_TRUE(f->dsMestre->FieldByName(QLatin1String(nome)).IsNull()) << nome;
    f->dsMestre->Cancel();
}

} // namespace
} // namespace financeiro
