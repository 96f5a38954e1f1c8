#pragma once

// What the ticket detail's tests share: a small network (company 09911, agency 0901 and the stops
// 0902 Ponta Grossa and 0903 Curitiba on line 09901, employee 000077 CARLOS) and the ticket 9901,
// company 09911, model BPR, series 1, number 0000000123, sold by 000077 at 0901 for 100,00 with
// insurance 5,00, boarding fee 3,00 and toll 2,00, a service fee 1,50 and an intermediation 0,50 in
// its complement; its sale 9951 holds it as a fiscal-printer item.

#include "DetalhePassagem.h"

#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyQuery.h"
#include "KyZQuery.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace detalheTeste {

inline void exec(std::initializer_list<const char*> sql)
{
    QStringList l;
    for (const char* s : sql)
        l << QString::fromUtf8(s);
    KyTestDb::instance().exec(l);
}

inline const TChavePassagem& Chave9901()
{
    static const TChavePassagem c =
        TChavePassagem::De(QStringLiteral("09911"), QStringLiteral("BPR"), QStringLiteral("1"), QStringLiteral("123"));
    return c;
}

// The rows of a dataset as "a|b|c" lines of the named fields' display texts.
inline QStringList Linhas(DataSet& d, std::initializer_list<const char*> campos)
{
    QStringList r;
    for (d.First(); !d.Eof(); d.Next()) {
        QStringList l;
        for (const char* c : campos)
            l << d.FieldByName(QLatin1String(c)).DisplayText();
        r << l.join(QLatin1Char('|'));
    }
    d.First();
    return r;
}

class DetalheTeste : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        exec({
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (9901, 'Brasil', 'BR')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9901, 'PR', 'Paraná', 9901)",
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9901, 'Curitiba', 9901), (9902, 'Ponta Grossa', 9901)",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (9901, '0901', 'AGÊNCIA CENTRO', 9901),"
            " (9902, '0902', 'PONTA GROSSA', 9902), (9903, '0903', 'CURITIBA', 9901)",
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
            " (9911, 'Juridica', 'EMPRESA TESTE LTDA', 'EMPRESA TESTE', 1), (9921, 'Fisica', 'CARLOS OPERADOR', "
            "'CARLOS', 0)",
            "INSERT INTO PessoaEmpresa (Id, Pessoa_Id, Codigo) VALUES (9911, 9911, '09911')",
            "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (9921, '0077', '000077')",
            "INSERT INTO PoderConcedente (Id, Descricao) VALUES (9901, 'ANTT')",
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
            " PoderConcedente_Id) VALUES (9901, '09901', 9911, 9902, 9903, 9901)",
            "INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('01', 'Normal'), ('24', 'Multa de devolução'),"
            " ('27', 'Seguro viagem')",
            "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes,"
            " CodEmb, Desemb, Sentido, Venda, Hora, Saida, HorInic, Viagem, HorPart, Poltrona, TipLin, Class, TipoBilh,"
            " Categ, Tarifa, Seguro, TaxaEmb, Pedagio, Balsa, NomePass, Fone, Operador, SitBilh)"
            " VALUES (9901, '09911', '09911', '       BPR', '    1', '0000000123', '0901', '09901', '0902', '0903',"
            " '0902', '0903', '1', '2030-03-10', '09:15', '2030-03-20', '07:00', '2030-03-20', '07:00', '12', '3', '1',"
            " '01', '03', 100, 5, 3, 2, NULL, 'ANA PASSAGEIRA', '41 3333-0000', '000077', 'N')",
            "INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TaxaServicoValor, IntermediacaoValor)"
            " VALUES (9901, 1.5, 0.5)",
            "INSERT INTO Venda (Id, Tipo, Confirmada) VALUES (9951, 'Passagem', 1)",
            "INSERT INTO VendaItemECF (Venda_Id, MVDQA50_Id) VALUES (9951, 9901)",
        });
    }

    // The detail on the test server's connection, looked up for the keys.
    std::unique_ptr<detalhePassagem::TConsultaDetalhePassagem> Consultar(const TChavePassagem& chave = Chave9901())
    {
        auto c = std::make_unique<detalhePassagem::TConsultaDetalhePassagem>(DM->ConnectionLeitura, DM->Connection);
        c->Consultar(chave);
        return c;
    }
};

} // namespace detalheTeste
