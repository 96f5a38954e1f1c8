// The card product's integration statement: agency 0002 passes from company 00001 to 00002 at
// noon of the second day; two equal cash payments of one sale, a credit card confirmed and
// cancelled, a Pix, a cancelled sale, the cash given back (refunds, rebookings, ticket
// cancellations, each with the case that does not count) and the cash of cancelled tickets; the
// due-date configurations changing mid-period and carried over; and the form's page flow.

#include "DemonstrativoKycard.h"
#include "KyDBClient.h"
#include "KyDBGridFooter.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "uPaginaAgencias.h"
#include "uDemonstrativosVenda.h"
#include "uRelDemoIntegracaoKycard.h"

#include "demonstrativo_apoio.h"

using namespace agencia;
using namespace kycard;

namespace {

TDateTime Dia(int d)
{
    return TDateTime::fromQDate(QDate(2026, 3, d));
}

// The details dialog as the sales statements register it: what it was given.
struct TResumoGravado : IDemoVendaPasDetalhes {
    QStringList* chamadas;
    explicit TResumoGravado(QStringList* c) : chamadas(c) {}
    void ExibirDemoVendaPasDetalhes(DataSet& Dados, int Largura, int Altura, bool Totais, bool Agrupar,
                                    const QString& Subtitulo, const QString& Titulo) override
    {
        *chamadas << QStringList{QString::number(Dados.RecordCount()),
                                 QString::number(Largura),
                                 QString::number(Altura),
                                 QString::number(Totais),
                                 QString::number(Agrupar),
                                 Subtitulo,
                                 Titulo,
                                 Dados.FieldByName("DataPrevisaoDeCartaoCredito").DisplayLabel()}
                         .join(QLatin1Char('|'));
    }
};

class DemonstrativoKycard : public DemonstrativoTeste {
protected:
    void SetUp() override
    {
        DemonstrativoTeste::SetUp();
        for (const char* sql : {
                 // The seller and the cancelling user are employees.
                 "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (20, 'Fisica', 'ANA CAIXA', 'ANA')",
                 "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo) VALUES (20, '00020')",
                 "UPDATE Usuarios SET Pessoa_Id_Funcionario = 20 WHERE IdUser = 1",
                 "INSERT INTO SeccionamentoAgenciadora (Seccionamento_Id, Pessoa_Id_Empresa, DataHoraRegistro)"
                 " SELECT 2, Id, '2026-02-01 08:00:00' FROM PessoaEmpresa WHERE Codigo = '00001'",
                 "INSERT INTO SeccionamentoAgenciadora (Seccionamento_Id, Pessoa_Id_Empresa, DataHoraRegistro)"
                 " SELECT 2, Id, '2026-03-02 12:00:00' FROM PessoaEmpresa WHERE Codigo = '00002'",
                 "INSERT INTO SeccionamentoAgenciadora (Seccionamento_Id, Pessoa_Id_Empresa, DataHoraRegistro)"
                 " SELECT 3, Id, '2026-02-01 08:00:00' FROM PessoaEmpresa WHERE Codigo = '00001'",
             })
            Exec(QString::fromUtf8(sql));
    }

    static void VendaAs(int id, const char* dia, const char* hora, int agencia = kCentro)
    {
        Exec(QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro,"
                            " Seccionamento_Id, Pessoa_Id_Vendedor) VALUES (:I, 'Venda', 1, :D, :D, :H, :S, 20)"),
             {{"I", id}, {"D", QString::fromLatin1(dia)}, {"H", QString::fromLatin1(hora)}, {"S", agencia}});
    }
    static void Cartao(int venda, const char* tipo, const char* valor, std::initializer_list<const char*> situacoes)
    {
        Pagamento(venda, tipo, valor);
        const int id = kyforms::UltimoId();
        for (const char* s : situacoes)
            Exec(QStringLiteral("INSERT INTO VendaPagamentoSituacao (VendaPagamento_Id, Situacao) VALUES (:P, :S)"),
                 {{"P", id}, {"S", QString::fromLatin1(s)}});
    }
    // A cancelled legacy ticket of agency 0002 sold on the day and time, in the sale.
    static int Cancelada(const char* bilhete, int venda, const char* dia, const char* hora, const char* tarifa,
                         const char* modelo = "BPE", const char* serie = "1")
    {
        Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, TipoBilh, SitBilh,"
                            " CodAgExt, Venda, Hora, Tarifa, Seguro, Balsa, TaxaEmb, Pedagio) VALUES ('00001',"
                            " '00001', LPAD(:M, 10, ' '), LPAD(:Se, 5, ' '), :B, '01', 'C', '0002', :D, :H, :T, 0,"
                            " 0, 0, 0)"),
             {{"M", QString::fromLatin1(modelo)},
              {"Se", QString::fromLatin1(serie)},
              {"B", QString::fromLatin1(bilhete)},
              {"D", QString::fromLatin1(dia)},
              {"H", QString::fromLatin1(hora)},
              {"T", QString::fromLatin1(tarifa)}});
        const int id = kyforms::UltimoId();
        if (venda)
            Exec(QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (:V, :P)"),
                 {{"V", venda}, {"P", id}});
        return id;
    }
    static void Vencimento(int empresa, const char* de, const char* ate, int dinheiro, int debito, int credito)
    {
        Exec(QStringLiteral("INSERT INTO KycardVencimento (Usuario_Id, Descricao, Pessoa_Id, QtdDiasDinheiro,"
                            " QtdDiasCartaoDebito, QtdDiasCartaoCredito, DataVigenciaInicial, DataVigenciaFinal)"
                            " VALUES (1, 'ZZ', :E, :Di, :De, :C, :I, :F)"),
             {{"E", empresa},
              {"Di", dinheiro},
              {"De", debito},
              {"C", credito},
              {"I", QString::fromLatin1(de)},
              {"F", QString::fromLatin1(ate)}});
    }

    // Sales of the first two days at 0002 (none at 0003).
    static void Vendas()
    {
        VendaAs(1, "2026-03-01", "10:00:00");
        Pagamento(1, "Dinheiro", "50");
        Pagamento(1, "Dinheiro", "50");
        VendaAs(2, "2026-03-02", "09:00:00");
        Cartao(2, "Cartão de crédito", "80", {"Confirmado", "Cancelado"});
        Cartao(2, "Cartão de débito", "20", {"Confirmado", "Confirmado"});
        Pagamento(2, "Pix", "40");
        // At the very moment of the change: the new company's.
        VendaAs(3, "2026-03-02", "12:00:00");
        Pagamento(3, "Dinheiro", "30");
        VendaAs(4, "2026-03-02", "10:00:00");
        Pagamento(4, "Dinheiro", "999");
        Exec(QStringLiteral("INSERT INTO VendaCancelamento (Venda_Id, DataHoraRegistro) VALUES (4, '2026-03-02')"));
    }

    static TDemonstrativoKycard Gerar(int ate = 3, QStringList agencias = {"0002", "0003"})
    {
        TGeradorKycard g(Leitura(), {.DataInicial = Dia(1), .DataFinal = Dia(ate), .Agencias = agencias});
        return g.GerarDemonstrativo();
    }
    static QString Resultado(const TDemonstrativoKycard& r)
    {
        QStringList l;
        for (const TLinhaKycard& x : r.Linhas)
            l << QStringList{x.EmpresaAgenciadora,    x.DataDeVenda.toQDate().toString(QStringLiteral("dd")),
                             x.AgenciaEmitente,       x.Dinheiro.toString(),
                             x.Saldo.toString(),      x.Diferenca.toString(),
                             x.Debito.toString(),     x.Credito.toString(),
                             x.TotalCartao.toString()}
                     .join(QLatin1Char(' '));
        return l.join(QLatin1Char('|'));
    }
};

TEST_F(DemonstrativoKycard, PaymentsByCompanyPeriodAndForm)
{
    Vendas();
    const TDemonstrativoKycard r = Gerar();
    // Day 1: both 50s. Day 2: the card net (credit 80 - 80, debit once however many situation
    // rows), no Pix, nor the cancelled sale; the noon sale is 00002's.
    EXPECT_EQ(Resultado(r), QStringLiteral("00001 01 00001 - CENTRO 100 100 0 0 0 0|"
                                           "00001 02 00001 - CENTRO 0 0 0 20 0 20|"
                                           "00002 02 00002 - CENTRO 30 30 0 0 0 0"));
    ASSERT_EQ(r.Resumo.size(), 3u) << "one summary row per day, a day without sales included";
    EXPECT_EQ(r.Resumo[1].Dinheiro.toString() + QLatin1Char('/') + r.Resumo[1].Debito.toString(),
              QStringLiteral("30/20"));
    EXPECT_EQ(r.Resumo[2].Dinheiro, Currency());

    // Nothing at all: "Nenhum registro encontrado."
    EXPECT_EQ(Erro([&] { Gerar(3, {"0003"}); }), SMsgNenhumRegistro);
}

TEST_F(DemonstrativoKycard, CashGivenBackAndCancelledCountOncePerKind)
{
    VendaAs(1, "2026-03-01", "10:00:00");
    Pagamento(1, "Dinheiro", "100");
    const auto devolucao = [](int id, const char* hora, const char* valor) {
        Exec(QStringLiteral("INSERT INTO DevolucaoPassagem (Id, DataOperacao, HoraRegistro, Confirmada,"
                            " Seccionamento_Id_AgenciaEmitente, ValorRestituirViaAgencia) VALUES (:I,"
                            " '2026-03-01', :H, 1, 2, :V)"),
             {{"I", id}, {"H", QString::fromLatin1(hora)}, {"V", QString::fromLatin1(valor)}});
    };
    devolucao(1, "11:00:00", "50");
    devolucao(2, "11:00:00", "50");
    devolucao(3, "07:00:00", "70");
    // Not counted: a refund paid into the digital wallet, one not confirmed.
    Exec(QStringLiteral("INSERT INTO CarteiraDigitalItem (CarteiraDigital_Id, Tipo, Referencia_Id, Valor)"
                        " VALUES (1, 'Devolução', 2, 50)"));
    Exec(QStringLiteral("UPDATE DevolucaoPassagem SET Confirmada = 0 WHERE Id = 3"));
    // Rebookings: one of 50 counted, one by the BP-e queue agent not.
    VendaAs(5, "2026-03-01", "11:30:00");
    VendaAs(6, "2026-03-01", "11:40:00");
    Exec(QStringLiteral("INSERT INTO VendaSubstituicao (Venda_Id, TipoEmissao, ValorRestituirViaAgencia) VALUES"
                        " (5, 'Agente', 50), (6, 'Agente fila BPe', 60)"));
    // A sale of February settled by plan 10 with cash: its ticket cancelled at 0002 on the day
    // gives back its value; a second ticket of it, sold on the day and cancelled, adds the sale's
    // cash once to the cancelled cash.
    Exec(QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada, DataRegistro, Seccionamento_Id) VALUES"
                        " (7, 'Venda', 1, '2026-02-20', 2)"));
    Pagamento(7, "Dinheiro", "15");
    Exec(QStringLiteral("INSERT INTO PlanoAcerto (Id, PlanoPagto_Id, Valor, ValorPago) VALUES (70, 10, 15, 15)"));
    Exec(QStringLiteral("INSERT INTO VendaPlanoAcerto (Venda_Id, PlanoAcerto_Id) VALUES (7, 70)"));
    const int bilhete = Cancelada("701", 7, "2026-02-20", "10:00:00", "25");
    Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'N' WHERE Id = :I"), {{"I", bilhete}});
    Exec(QStringLiteral("INSERT INTO PassagemCancelamento (MVDQA50_Id, DataHoraRegistro, Usuario_Id, Agencia_Id)"
                        " VALUES (:P, '2026-03-01 12:00:00', 1, 2)"),
         {{"P", bilhete}});
    Cancelada("702", 7, "2026-03-01", "10:30:00", "25");
    Cancelada("703", 7, "2026-03-01", "10:40:00", "25");
    // Excluded: a courtesy, a BP-e of a three-character series not sold on board, a ticket
    // without a sale.
    Exec(QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada, DataRegistro, Seccionamento_Id) VALUES"
                        " (8, 'Venda', 1, '2026-02-20', 2)"));
    Pagamento(8, "Dinheiro", "1000");
    Cancelada("801", 8, "2026-03-01", "10:30:00", "25", "CORTESIA");
    Cancelada("802", 8, "2026-03-01", "10:30:00", "25", "BPE", "001");
    Cancelada("803", 0, "2026-03-01", "10:30:00", "25");

    const TDemonstrativoKycard r = Gerar(1);
    // Given back: refund 50 + rebooking 50 + cancellation 25; cancelled cash 15.
    EXPECT_EQ(Resultado(r), QStringLiteral("00001 01 00001 - CENTRO 100 -40 140 0 0 0"));

    // On board, the three-character series counts again (sale 8 once, beside sale 7).
    Exec(QStringLiteral("INSERT INTO Embarcado.Passagem (Venda_Id, MVDQA50_Id) SELECT 1, Id FROM RoDaz.MVDQA50"
                        " WHERE Bilhete = '802'"));
    EXPECT_EQ(Gerar(1).Linhas.at(0).Diferenca.toString(), QStringLiteral("1140"));
}

TEST_F(DemonstrativoKycard, ForecastDaysByTheNewestConfigurationCarriedOver)
{
    Vendas();
    VendaAs(9, "2026-03-04", "10:00:00", kRodoviaria);
    Pagamento(9, "Dinheiro", "5");
    Vencimento(kEmpresa, "2026-03-01", "2026-03-31", 9, 9, 9);
    Vencimento(kEmpresa, "2026-03-01", "2026-03-01", 1, 2, 3); // newer: holds on the 1st
    Vencimento(kEmpresa, "2026-03-02", "2026-03-02", 5, 6, 30);
    // The 3rd has no sale and company 00002 no configuration: the counts last found carry over.
    const TDemonstrativoKycard r = Gerar(4);
    QStringList dias;
    for (const TResumoKycard& x : r.Resumo)
        dias << QStringLiteral("%1/%2/%3").arg(x.DiasDinheiro).arg(x.DiasDebito).arg(x.DiasCredito);
    EXPECT_EQ(dias.join(QLatin1Char(' ')), QStringLiteral("1/2/3 5/6/30 5/6/30 9/9/9"));

    TKyClientDataSet dados, resumo;
    CriarCamposKycard(dados, resumo);
    PreencherKycard(r, dados, resumo);
    resumo.First();
    EXPECT_EQ(resumo.FieldByName("DataDeVenda").AsString(), QStringLiteral("01/03/2026 - DOM"));
    EXPECT_EQ(resumo.FieldByName("DataPrevisaoDeDinheiro").AsString(), QStringLiteral("02/03/2026 - SEG"));
    resumo.Next();
    // 30 days on from 2 March: across the month.
    EXPECT_EQ(resumo.FieldByName("DataPrevisaoDeCartaoCredito").AsString(), QStringLiteral("01/04/2026 - QUA"));
    EXPECT_EQ(resumo.FieldByName("TotalEmDinheiro").DisplayText(), QStringLiteral("30,00"));
    RotularResumoKycard(resumo, 5, 6, 30);
    EXPECT_EQ(resumo.FieldByName("DataPrevisaoDeCartaoCredito").DisplayLabel(), QStringLiteral("Previsão D+30"));
}

TEST_F(DemonstrativoKycard, FormPageFlowAgenciadoraAndFooter)
{
    kyforms::Direito("actNaoRestringirSetor", true);
    Vendas();
    kyforms::Mensagens mensagens;
    auto* f = new TFRelDemoIntegracaoKycard(nullptr, Dia(15));
    f->setWindowFlag(Qt::Window, true);
    f->EnsureFormInitialized();
    EXPECT_EQ(f->edtDataInicial->Date(), Dia(15));
    f->edtDataInicial->setDate(Dia(3));
    f->edtDataFinal->setDate(Dia(1));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Período inválido."));
    f->edtDataInicial->setDate(Dia(1));
    f->edtDataFinal->setDate(Dia(3));
    ASSERT_TRUE(f->Assistente->selectNextPage());
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Nenhuma agência informada."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagAgencias);

    // "Agenciadora" for 00002: today only 0002 is its agency.
    EXPECT_TRUE(f->btnResumoPorDia->isHidden()) << "without the details dialog";
    kyforms::EscolherNaBusca(QStringLiteral("Expresso"));
    f->navAgenciaEmitenteAgenciadora->click();
    EXPECT_EQ(Linhas(*f->cdsAgenciaEmitente, {"Codigo", "Grupo_Id"}), QStringLiteral("0002 0"));
    ASSERT_TRUE(f->Assistente->selectNextPage());
    EXPECT_EQ(f->Assistente->activePage(), f->pagResultado);
    EXPECT_EQ(f->cdsDados->RecordCount(), 3);
    EXPECT_EQ(f->cdsDadosResumo->RecordCount(), 3);
    EXPECT_EQ(f->cxGridDadosRodape->Text(QStringLiteral("TotalEmDinheiro")), QStringLiteral("130,00"));
    EXPECT_EQ(f->cxGridDadosRodape->Text(QStringLiteral("DiferencaEmDinheiro")), QString());
    EXPECT_EQ(f->popDados->ExportAction()->text(), QStringLiteral("Exportar TXT"));

    // "Resumo por dia" in the details dialog, the forecast columns labelled with the last days.
    QStringList chamadas;
    TServico<IDemoVendaPasDetalhes>::Registrar(std::make_unique<TResumoGravado>(&chamadas));
    EXPECT_FALSE(f->btnResumoPorDia->isHidden());
    f->btnResumoPorDia->click();
    TServico<IDemoVendaPasDetalhes>::Remover();
    EXPECT_EQ(chamadas.join(QLatin1Char('/')),
              QStringLiteral("3|790|470|0|0|Resumo por dia.|Demonstrativo de integração Kycard|Previsão D+0"));
    EXPECT_TRUE(mensagens.erros.isEmpty()) << mensagens.erros.join(QLatin1Char('/')).toStdString();
}

} // namespace
