#pragma once

// What the ticket dialogs' tests share: company 09911 EMPRESA TESTE, the agency 0901 AGÊNCIA CENTRO
// of the session (employee 000077 CARLOS, user carlos CARLOS OPERADOR), the stops 0902 PONTA GROSSA
// and 0903 CURITIBA in Paraná and 0904 JOINVILLE in Santa Catarina, the web agency 0999, line 09901
// from Ponta Grossa to Curitiba, and tickets inserted by each test through Passagem.

#include "KyDmTeste.h"
#include "KyQuery.h"
#include "KySessionInfo.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace dialogosTeste {

inline void exec(std::initializer_list<QString> sql)
{
    KyTestDb::instance().exec(QStringList(sql));
}

// One ticket row of company 09911 on line 09901: its id, model, series and number as stored, the
// rest as the columns' SQL (the departure as an expression over the server's clock).
struct TPassagem {
    int Id = 0;
    const char* Modelo = "       BPR";
    const char* Serie = "    1";
    const char* Bilhete = "0000000123";
    const char* TipoBilh = "01";
    const char* Tarifa = "100";
    const char* CodAgExt = "0901";
    const char* CodEmb = "0902";
    const char* Desemb = "0903";
    // The departure at the boarding stop, as SQL (NULL for an open ticket).
    const char* Embarque = "TIMESTAMPADD(MINUTE, 120, NOW())";
    const char* Poltrona = "12";
    const char* Venda = "CURDATE()";
    const char* SitBilh = "N";
    const char* OrgExp = "RG";
};

inline void Passagem(const TPassagem& p)
{
    const QString embarque = QString::fromLatin1(p.Embarque);
    exec({QStringLiteral(
              "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, CodLin, Linha,"
              " CodOrig, CodDes, CodEmb, Desemb, Sentido, Venda, Hora, Saida, HorInic, Viagem, HorPart, Poltrona,"
              " TipoBilh, Categ, Tarifa, NomePass, Fone, NumDoc, OrgExp, Operador, SitBilh)"
              " VALUES (%1, '09911', '09911', '%2', '%3', '%4', '%5', '09901', '09901', '0902', '0903', '%6', '%7',"
              " '1', %8, '08:00', DATE(%9), TIME(%9), DATE(%9), TIME(%9), %10, '%11', '01', %12, 'ANA PASSAGEIRA',"
              " '41 3333-0000', '1234567', '%13', '000077', '%14')")
              .arg(p.Id)
              .arg(QLatin1String(p.Modelo), QLatin1String(p.Serie), QLatin1String(p.Bilhete), QLatin1String(p.CodAgExt),
                   QLatin1String(p.CodEmb), QLatin1String(p.Desemb), QLatin1String(p.Venda), embarque)
              .arg(QLatin1String(p.Poltrona), QLatin1String(p.TipoBilh), QLatin1String(p.Tarifa),
                   QLatin1String(p.OrgExp), QLatin1String(p.SitBilh))});
}

// The ticket's history texts in order, the server's moment of each replaced by "<agora>".
inline QStringList Historicos(int Passagem_Id)
{
    auto q = KyOpenQuery(kyforms::DmDeTeste().Connection, QStringLiteral(R"(
        SELECT H.mOp
          FROM RoDaz.MZVDA63 AS H
          JOIN RoDaz.MVDQA50 AS P ON P.Codigo = H.cCodigo AND P.Modelo = H.cMod AND P.Serie = H.cSerie
                                 AND P.Bilhete = H.cBilhet
         WHERE P.Id = :Id
         ORDER BY H.cOrdem)"),
                         {{"Id", Passagem_Id}});
    static const QRegularExpression agora(QStringLiteral("Data e hora\\.\\.: [^\\r]* \\(Servidor\\)"));
    QStringList r;
    for (q->First(); !q->Eof(); q->Next())
        r << q->FieldAt(0).AsString().replace(agora, QStringLiteral("Data e hora..: <agora> (Servidor)"));
    return r;
}

// The opening lines of a history text of the session's employee.
inline QString Abertura(const char* Operacao)
{
    return QStringLiteral("Operação.....: %1\r\nSeccionamento: 0901 - AGÊNCIA CENTRO\r\nUsuário......: 000077 - "
                          "CARLOS\r\nData e hora..: <agora> (Servidor)")
        .arg(QString::fromUtf8(Operacao));
}

inline QString Situacao(int Id)
{
    return kyforms::Texto(QStringLiteral("SELECT SitBilh FROM RoDaz.MVDQA50 WHERE Id = :Id"), {{"Id", Id}});
}

class DialogosTeste : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9901, 'Brasil', 'BR')"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9901, 'PR', 'Paraná', 9901),"
                           " (9902, 'SC', 'Santa Catarina', 9901)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9901, 'Curitiba', 9901),"
                           " (9902, 'Ponta Grossa', 9901), (9903, 'Joinville', 9902)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES"
                           " (9901, '0901', 'AGÊNCIA CENTRO', 9901), (9902, '0902', 'PONTA GROSSA', 9902),"
                           " (9903, '0903', 'CURITIBA', 9901), (9904, '0904', 'JOINVILLE', 9903),"
                           " (9999, '0999', 'AGÊNCIA WEB', 9901)"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                           " (9911, 'Juridica', 'EMPRESA TESTE LTDA', 'EMPRESA TESTE', 1)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Id, Pessoa_Id, Codigo) VALUES (9911, 9911, '09911')"),
            QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (9901, 'ANTT')"),
            QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id,"
                           " SeccionamentoDestino_Id, PoderConcedente_Id) VALUES (9901, '09901', 9911, 9902, 9903,"
                           " 9901)"),
            QStringLiteral("INSERT INTO qbx.Parametro (Nome, Valor, Descricao) VALUES"
                           " ('AgenciaWEB', '0999', 'Agência web'),"
                           " ('MaxAntDesmarcarPassagem', '60', 'Embarque configurado'),"
                           " ('MaxDesmarcarTransferirPasEstAposHorEmb', '30', 'Estadual após o embarque'),"
                           " ('MaxDesmarcarNaoEmbarcadaAposHorEmb', '30', 'Não embarcada após o embarque')"),
        });
        TKySession& s = GetSession();
        for (auto [nome, valor] :
             {std::pair{"Usuario_Id", "1"}, std::pair{"Seccionamento_Codigo", "0901"},
              std::pair{"Seccionamento_Nome", "AGÊNCIA CENTRO"}, std::pair{"Funcionario_CodigoZVD", "000077"},
              std::pair{"Funcionario_NomeUsual", "CARLOS"}, std::pair{"Usuario_Login", "carlos"},
              std::pair{"Usuario_Nome", "CARLOS OPERADOR"}})
            s.SetAsString(QString::fromLatin1(nome), QString::fromUtf8(valor));
    }
    void TearDown() override { kyforms::LiberarForms(); }
};

} // namespace dialogosTeste
