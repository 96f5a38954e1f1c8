#pragma once

// What the voucher query's tests share: eight vouchers of every kind over three agencies (Curitiba
// 0001, Ponta Grossa 0002 and the web site 9999), registered in January 2030 but the last:
//   1  Agência 101, confirmed, client ANA (CPF), typed passenger MARIAXSILVA; line A of 3 tickets
//      at 100 (fare 100, insurance 5, boarding fee 3, add-on 2, discount 10, intermediation 7)
//      with two reservations (1 and 2 February) and two issued tickets, line B of 1 ticket at 50
//      issued: sold 350, issued 250, both lines on a trip of company 00001;
//   2  Televenda without number, pending, no lines, expense 5 and cash 30, passenger MARIA_SILVA;
//   3  Internet 7 from the web site, counter-entry and its one ticket issued, confirmed web payment
//      AUT-77 and a payment link, on a trip of company 00002;
//   4  Agência 102, refunded after a counter-entry, 2 tickets at 40, reserved for 3 February;
//   5  Agência 103, expired yesterday, 1 ticket at 60;
//   6  Requisitada 5, contested, manual form 555, 1 ticket at 20;
//   7  Agência 104, sold for less than nothing (10 less a discount of 30), intermediation 9;
//   8  Agência 105 of 20 February, 2 tickets at 30 on a trip of company 00005 (intermediation 4),
//      reserved for 1 May, one issued for 10 April.
// Company 00001 is the parameter "CodigoEmpresaDORVALE" (home page www.empresa-um.com.br), 00002
// "CodigoEmpresaCARVANEL"; PALMIRO and BRESCOVA name companies without vouchers.

#include "ConsultaAlp.h"

#include "KyDmTeste.h"
#include "KyQuery.h"
#include "KyZQuery.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace consultaAlpTeste {

inline void exec(const QStringList& sql)
{
    KyTestDb::instance().exec(sql);
}

// The statements as written here, in UTF-8.
inline void exec(std::initializer_list<const char*> sql)
{
    QStringList l;
    for (const char* s : sql)
        l << QString::fromUtf8(s);
    exec(l);
}

inline void Preencher()
{
    exec({
        "INSERT INTO Pais (Id, Nome, Sigla) VALUES (9801, 'Brasil', 'BR')",
        "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9801, 'PR', 'Paraná', 9801)",
        "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9801, 'Curitiba', 9801), (9802, 'Ponta Grossa', 9801)",
        "INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (9801, '0001', 'CURITIBA', 9801),"
        " (9802, '0002', 'PONTA GROSSA', 9802), (9803, '9999', 'SITE', 9801)",
        "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, HomePage) VALUES (9801, 'Fisica', 'ANA CLIENTE', 'ANA', NULL),"
        " (9802, 'Fisica', 'JOSE RIBEIRO', 'JOSE', NULL), (9803, 'Juridica', 'TURISMO LTDA', 'TURISMO', NULL),"
        " (9811, 'Juridica', 'EMPRESA UM LTDA', 'EMPRESA UM', 'www.empresa-um.com.br'),"
        " (9812, 'Juridica', 'EMPRESA DOIS LTDA', 'EMPRESA DOIS', NULL),"
        " (9815, 'Juridica', 'EMPRESA CINCO LTDA', 'EMPRESA CINCO', NULL)",
        "INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (9801, '846.205.173-80'), (9802, '529.982.247-25')",
        "INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ) VALUES (9803, '11.222.333/0001-81')",
        "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9811, '00001'), (9812, '00002'), (9815, '00005')",
        "INSERT INTO PessoaParceiro (Pessoa_Id, NumeroContrato, Seccionamento_Id, Supervisor_Id,"
        " FrequenciaDeFaturamento) VALUES (9801, 1, 9802, 1, 'Mensal')",
        "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id) VALUES"
        " (9801, '98001', 9811, 9801, 9802), (9802, '98002', 9812, 9801, 9802), (9805, '98005', 9815, 9801, 9802)",
        "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida) VALUES (9801, 9801, 'Ida', '08:00'),"
        " (9802, 9802, 'Ida', '09:00'), (9805, 9805, 'Ida', '10:00')",
        "INSERT INTO Viagem (Id, Horario_Id, DataSaida) VALUES (9801, 9801, '2030-02-01'), (9802, 9802, '2030-02-05'),"
        " (9805, 9805, '2030-04-10')",
        "INSERT INTO Alp (Id, Tipo, Numero, Informatizada, Confirmada, Contestada, DataOperacao, DataRegistro,"
        " HoraRegistro, Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino, Pessoa_Id_Cliente,"
        " Pessoa_Id_Destino, Pessoa_Nome_Destino, DataValidade, ValorDespesa, ValorDinheiro) VALUES"
        " (9801, 'Agência', 101, 1, 1, 0, '2030-01-10', '2030-01-10', '10:00', 9801, 9802, 9801, NULL, 'MARIAXSILVA',"
        "  DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY), 5, 0),"
        " (9802, 'Televenda', NULL, 1, 0, 0, '2030-01-12', '2030-01-12', '11:00', 9802, 9801, NULL, NULL,"
        "  'MARIA_SILVA', DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY), 5, 30),"
        " (9803, 'Internet', 7, 1, 1, 0, '2030-01-15', '2030-01-15', '12:00', 9803, 9801, NULL, 9802, NULL,"
        "  DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY), 0, 0),"
        " (9804, 'Agência', 102, 1, 1, 0, '2030-01-18', '2030-01-18', '13:00', 9801, 9802, NULL, NULL, 'PEDRO',"
        "  DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY), 0, 0),"
        " (9805, 'Agência', 103, 1, 1, 0, '2030-01-11', '2030-01-11', '14:00', 9801, 9802, NULL, NULL, 'PAULO',"
        "  DATE_ADD(CURRENT_DATE, INTERVAL -1 DAY), 0, 0),"
        " (9806, 'Requisitada', 5, 0, 1, 1, '2030-01-13', '2030-01-13', '15:00', 9801, 9802, NULL, NULL, 'RUI',"
        "  DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY), 0, 0),"
        " (9807, 'Agência', 104, 1, 1, 0, '2030-01-14', '2030-01-14', '16:00', 9801, 9802, NULL, NULL, 'LUIS',"
        "  DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY), 0, 0),"
        " (9808, 'Agência', 105, 1, 1, 0, '2030-02-20', '2030-02-20', '17:00', 9801, 9802, NULL, NULL, 'LIA',"
        "  DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY), 0, 0)",
        "INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade, Tarifa, Seguro, TaxaEmbarque, IntermediacaoValor, Viagem_Id)"
        " VALUES (9811, 9801, 3, 100, 5, 3, 7, 9801), (9812, 9801, 1, 50, NULL, NULL, NULL, 9801),"
        " (9831, 9803, 1, 80, 0, 0, NULL, 9802), (9841, 9804, 2, 40, 0, 0, NULL, NULL),"
        " (9851, 9805, 1, 60, 0, 0, NULL, NULL), (9861, 9806, 1, 20, 0, 0, NULL, NULL),"
        " (9871, 9807, 1, 10, 0, 0, 9, NULL), (9881, 9808, 2, 30, 0, 0, 4, 9805)",
        "INSERT INTO AlpPassagemAdicional (ALPPassagem_Id, Valor) VALUES (9811, 2)",
        "INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Tipo, Valor) VALUES (9811, 'Recurso', 10),"
        " (9871, 'Efetivo', 30)",
        "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, Viagem, SitBilh) VALUES"
        " (9801, '00001', '      TEST', '    1', '0000009801', '2030-02-01', 'N'),"
        " (9802, '00001', '      TEST', '    1', '0000009802', '2030-02-02', 'N'),"
        " (9803, '00001', '      TEST', '    1', '0000009803', '2030-02-01', 'N'),"
        " (9804, '00001', '      TEST', '    1', '0000009804', '2030-02-01', 'N'),"
        " (9805, '00001', '      TEST', '    1', '0000009805', '2030-03-15', 'N'),"
        " (9806, '00001', '      TEST', '    1', '0000009806', '2030-02-05', 'N'),"
        " (9807, '00001', '      TEST', '    1', '0000009807', '2030-02-03', 'N'),"
        " (9808, '00001', '      TEST', '    1', '0000009808', '2030-05-01', 'N'),"
        " (9809, '00001', '      TEST', '    1', '0000009809', '2030-04-10', 'N')",
        "INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (9811, 9801), (9811, 9802),"
        " (9841, 9807), (9881, 9808)",
        "INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (9811, 9803), (9811, 9804),"
        " (9812, 9805), (9831, 9806), (9881, 9809)",
        "INSERT INTO AlpContraPartida (ALP_Id, Seccionamento_Id_AgenciaEmitente, DataOperacao) VALUES"
        " (9803, 9802, '2030-01-20'), (9804, 9802, '2030-01-22')",
        "INSERT INTO AlpDevolucao (ALP_Id, DataOperacao) VALUES (9804, '2030-01-25')",
        "INSERT INTO ProdutoIndividual (Id, Produto_Id, Numero) VALUES (9801, 9801, 555)",
        "INSERT INTO AlpManual (Alp_Id, ProdutoIndividual_Id) VALUES (9806, 9801)",
        "INSERT INTO AlpTransacaoWeb (ALP_Id, Situacao, NumeroAutorizacao) VALUES (9803, 'CAN', 'AUT-70'),"
        " (9803, 'CON', 'AUT-77')",
        "INSERT INTO AlpPagamentoLink (ALP_Id, Link) VALUES (9803, 'https://pagar.example/9803')",
        "INSERT INTO Parametro (Nome, Valor) VALUES ('CodigoEmpresaDORVALE', '00001'),"
        " ('CodigoEmpresaPALMIRO', '00003'), ('CodigoEmpresaBRESCOVA', '00004'), ('CodigoEmpresaCARVANEL', '00002')",
    });
}

// The fixture's whole period, with every right and the contested ones.
inline TFiltroConsultaAlp FiltroBase()
{
    TFiltroConsultaAlp f;
    f.EmissaoInicial = TDateTime::fromDate(2030, 1, 1);
    f.EmissaoFinal = TDateTime::fromDate(2030, 12, 31);
    f.ConsiderarContestadas = true;
    f.PodeVencida = true;
    return f;
}

// The vouchers of the result by their place in the fixture (Alp_Id - 9800), in result order.
inline QString Vouchers(DataSet& r)
{
    QStringList l;
    DisabledControls quieto(r, DisabledControls::RestoreCursor);
    for (r.First(); !r.Eof(); r.Next())
        l << QString::number(r.FieldByName("Alp_Id").AsInteger() - 9800);
    return l.join(QLatin1Char(','));
}

class ConsultaAlpTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        KyTestDb::instance().reset();
        Preencher();
    }

    static std::unique_ptr<TKyZReadOnlyQuery> Consultar(const TFiltroConsultaAlp& f)
    {
        return AbrirConsultaAlp(DM->Connection, f);
    }
    // The row of the voucher, for its columns.
    static void Ir(DataSet& r, int Voucher)
    {
        ASSERT_TRUE(r.Locate(QStringLiteral("Alp_Id"), 9800 + Voucher, {})) << Voucher;
    }
};

} // namespace consultaAlpTeste
