#pragma once

// The data of a trip's movement sheet, without widgets: the stretches driven by a driver pair or
// a bridge driver, the stops of a stretch with the driver at the wheel from each row on (changing
// at every stop, or every so many hours), the crew of the trip with each driver's previous
// journey and the conductors, and the trip's header and vehicles for the print.

#include "DateTime.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class SqlConnection;

// A driver of a stretch.
struct TMotoristaTrechoFicha {
    int Pessoa_Id = 0;
    QString Codigo;
    QString Motorista;
};

// A stretch of the trip driven by a pair ("Dupla") or a bridge driver ("Ponte").
struct TTrechoFicha {
    QString itinerario; // first stop, " X ", last stop
    QString Linha;      // code " - " origin " x " destination
    QString Sentido;
    QString Tipo;
    QString Alternancia;
    int ViagemItem_id_Origem = 0;
    int ViagemItem_id_Destino = 0;
    std::vector<TMotoristaTrechoFicha> Motoristas; // in the order of their assignments
    // The drivers' person ids, employee codes and usual names joined with ",".
    QString Pessoa_id_Motorista() const;
    QString Codigo() const;
    QString Motorista() const;
};

// A line of the sheet's stops ("Paradas").
struct TParadaFicha {
    int id = 0;
    QString CodigoSecc;
    std::optional<int> OrdemMotorista;
    QString NomeSecc;
    QString MatriculaMotoristaDirigindo;
    QString NomeMotoristaDirigindo;
    std::optional<TDateTime> ChegadaLocal;
    std::optional<TDateTime> SaidaLocal;
    std::optional<int> tempoParada;
};

// A member of the crew ("Motoristas"); conductors have Tipo "COBRADOR" and only Ordem, Codigo,
// CodigoZVD and Motorista.
struct TMotoristaFicha {
    int Ordem = 0;
    QString SeccCodigoOrigem, SeccOrigem, SeccCodigoDestino, SeccDestino;
    std::optional<int> Pessoa_id_Motorista;
    QString Codigo, CodigoZVD, Motorista;
    QString Tipo, Situacao, Alternancia;
    std::optional<int> ViagemItem_id_Origem, ViagemItem_id_Destino;
    std::optional<TDateTime> dtJornadaAnterior, hrEntradaJornadaAnterior, hrSaidaJornadaAnterior;
    int proximo = 0;
    int tempoDirigindo = 0;
};

// A driver's previous journey: the local departure at the first stop and the local arrival at
// the last stop of his newest earlier assignment.
struct TJornadaAnterior {
    int Pessoa_Id = 0;
    TDateTime dataHoraOrigem;
    TDateTime dataHoraDestino;
};

struct TCobradorFicha {
    QString Seccionamento;
    QString tipo = QStringLiteral("COBRADOR");
    QString Codigo, CodigoZVD, NomeUsual;
};

// The trip's header on the print.
struct TResumoViagemFicha {
    QString Linha, Sentido, Empresa, EmpresaRazao, empresaCodigo, PoderConcedente, TipoVeiculo, Prefixo, Descricao,
        SeccRef, Tipo, Intermediaria;
    TDateTime DataSaida, HoraSaida;
    std::optional<int> VizoViagem, VizoEletronico;
};

struct TVeiculoFicha {
    QString Seccionamento;
    int Veiculo_Codigo = 0;
    QString Veiculo_Placa;
    int Veiculo_Poltronas = 0;
    bool Veiculo_ArCondicionado = false, Veiculo_Frigobar = false, Veiculo_Sanitario = false, Veiculo_Som = false,
         Veiculo_Video = false;
};

// A stop of the trip in the line's km order, with its planned local times.
struct TParadaViagemFicha {
    int Id = 0;
    int Posicao = 0; // among all the trip's stops, active or not, in km order
    bool Ativa = true;
    QString Codigo, Nome;
    TDateTime ChegadaLocal, SaidaLocal;
    int TempoParada = 0;
};

class TFichaMovimentacao {
public:
    explicit TFichaMovimentacao(SqlConnection& Conexao) : m_conexao(Conexao) {}

    std::vector<TTrechoFicha> ConsMotoristaDupla(int Viagem_Id);
    // Every stop of the trip, in km order.
    std::vector<TParadaViagemFicha> ParadasViagem(int Viagem_Id);
    std::vector<TParadaFicha> ConsParadas(int Viagem_Id, int ViagemItem_id_Origem, int ViagemItem_id_Destino);
    std::vector<TMotoristaFicha> ConsMotoristas(int Viagem_Id);
    // The alternation interval in minutes; raises when the parameter is missing, not a time, or
    // not after "00:00".
    int getIntervaloMotorista();
    std::vector<TJornadaAnterior> getDataHoraJornadaAnterior(const QList<int>& Pessoas, int Viagem_Id);
    std::vector<TCobradorFicha> getCobrador(int Viagem_Id);
    // The crew the sheet of a stretch shows: the trip's crew without the other stretches' pairs
    // and bridges and the repositioning drivers who never ride over this stretch.
    std::vector<TMotoristaFicha> CarregarMotoristas(int Viagem_Id, const TTrechoFicha& Trecho);
    TResumoViagemFicha ConsResumoViagem(int Viagem_Id);
    std::vector<TVeiculoFicha> ConsVeiculo(int Viagem_Id);

private:
    SqlConnection& m_conexao;
};

// The texts of the sheet's named memos (mmNomeEmpresa, mmDataViagem, mmVeiculo when the first
// vehicle has a plate, mmLinha, mmDataInicioServico, mmSeccInicial, mmSeccOrigem, mmSeccDestino,
// mmNomeEmissor) for the user with that employee code and name.
QHash<QString, QString> TextosFicha(const TResumoViagemFicha& Resumo, const std::vector<TVeiculoFicha>& Veiculos,
                                    const std::vector<TParadaFicha>& Paradas, const QString& Funcionario_CodigoZVD,
                                    const QString& Funcionario_Nome);

// The stops of a stretch (the trip's active stops from its first to its last, in km order) with
// the driver at the wheel: the crew are the stretch's drivers in their order, the current one
// marked `proximo`; `Intervalo` in minutes for "Hora".
std::vector<TParadaFicha> AlternarPorSeccionamento(const std::vector<TParadaViagemFicha>& Paradas,
                                                   std::vector<TMotoristaFicha>& Motoristas, int Origem, int Destino);
std::vector<TParadaFicha> AlternarPorHora(const std::vector<TParadaViagemFicha>& Paradas,
                                          std::vector<TMotoristaFicha>& Motoristas, int Origem, int Destino,
                                          int Intervalo);
// Passes the wheel to the driver after the current one (the first after the last).
void ProximoMotorista(std::vector<TMotoristaFicha>& Motoristas);
