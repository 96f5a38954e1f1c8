#pragma once

// "Relatório de baldeação", widget-free: the schedules of road lines ranked by the transfers on
// their trips of a departure period (reasons 15 and 16 never count), the trips of a schedule with
// transfers, the transfers of a trip, the schedule's breakdowns by reason and by stop, and the
// synthetic and analytical text prints, whose entries never run past a page.

#include "DateTime.h"
#include "KyZQuery.h"
#include "Variant.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class SqlConnection;
class TextJob;

struct TParametrosBaldeacaoHorario {
    TDateTime DataInicial, DataFinal; // the trips' departure dates, both inclusive
    int Rodovia = 2;                  // 0 at a stop, 1 on the road, 2 either
    int Veiculo_Id = 0;               // the vehicle of the transfer's assignment; 0: any
    QString Linha_Codigo;
    Variant HoraSaida; // the schedule's departure time, or null
    QList<int> Seccionamentos;
};

// Horario_HoraSaida, Linha_Id, Linha_Codigo, Horario_Sentido, Linha_Descricao, Horario_Situacao,
// QTDViagens, QTDViagemBaldeadas, QTDBaldeacoes, Percentual; by QTDBaldeacoes descending.
std::unique_ptr<TKyZReadOnlyQuery> AbrirHorariosBaldeacao(SqlConnection& Conexao, const TParametrosBaldeacaoHorario& P);
// Baldeacoes, Horario_HoraSaida, Data_Viagem, Tipo_Viagem, Horario_Sentido, Linha_Codigo,
// Viagem_Id, Horario_Situacao: the trips of the schedule's key with transfers, by date.
std::unique_ptr<TKyZReadOnlyQuery> AbrirViagensBaldeacao(SqlConnection& Conexao, const TParametrosBaldeacaoHorario& P,
                                                         const QString& Linha_Codigo, const QString& Sentido,
                                                         const Variant& HoraSaida);
// DataOperacao, VeiculoBaldeado_Codigo (the vehicle that left), Codigo (the one that took over),
// Seccionamento_Nome, MotivoBaldeacao_Descricao, Obs, PessoaAutorizacao_Nome, VizoViagem.
std::unique_ptr<TKyZReadOnlyQuery> AbrirBaldeacoesViagem(SqlConnection& Conexao, const TParametrosBaldeacaoHorario& P,
                                                         int Viagem_Id);
// The breakdowns of a schedule's line code and time over the period in either direction:
// Motivo, Qtd; and Sentido, Seccionamento_Saida, Seccionamento_Nome, Qtd.
std::unique_ptr<TKyZReadOnlyQuery> AbrirMotivosHorario(SqlConnection& Conexao, const TParametrosBaldeacaoHorario& P,
                                                       const QString& Linha_Codigo, const Variant& HoraSaida);
std::unique_ptr<TKyZReadOnlyQuery> AbrirSeccionamentosHorario(SqlConnection& Conexao,
                                                              const TParametrosBaldeacaoHorario& P,
                                                              const QString& Linha_Codigo, const Variant& HoraSaida);

// The prints' header lines beside the period: each only when filled.
struct TCabecalhoBaldeacaoHorario {
    TDateTime DataInicial, DataFinal;
    QString Linha = {};   // "00100 - CURITIBA x PONTA GROSSA"
    QString Horario = {}; // "08:00:00"
    QString Veiculo = {}; // "1001 Placa AAA-0001"
};
// The analytical print reads each schedule's trips and each trip's transfers through these.
struct TLeitorBaldeacaoHorario {
    std::function<std::unique_ptr<TKyZReadOnlyQuery>(DataSet& Horario)> Viagens;
    std::function<std::unique_ptr<TKyZReadOnlyQuery>(DataSet& Viagem)> Baldeacoes;
};
void MontarImpressaoBaldeacaoHorario(TextJob& Job, bool Analitico, DataSet& Horarios,
                                     const TCabecalhoBaldeacaoHorario& C, const QString& Empresa,
                                     const TLeitorBaldeacaoHorario& Leitor);
