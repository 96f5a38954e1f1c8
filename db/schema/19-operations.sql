-- The operational statements read the legacy tickets of a range of trip dates.
ALTER TABLE RoDaz.MVDQA50
    ADD KEY IF NOT EXISTS Viagem (Viagem);
